# The Windows release (`make dist`): a zip of grox.exe and groxmath.dll, both stripped, the
# README and the example scripts. The DLL's debug information goes to groxmath.dll.debug
# beside the zip; the DLL names it in a .gnu_debuglink section so that a debugger finds it.
set(GROX_RELEASE_NAME GroxMath-${PROJECT_VERSION}-windows-x64)
set(GROX_RELEASE_DIR ${PROJECT_BINARY_DIR}/dist)
set(GROX_RELEASE_ZIP ${GROX_RELEASE_DIR}/${GROX_RELEASE_NAME}.zip)
set(stage ${GROX_RELEASE_DIR}/${GROX_RELEASE_NAME})
file(MAKE_DIRECTORY ${GROX_RELEASE_DIR})
file(GLOB examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.grox)

add_custom_command(
  OUTPUT ${GROX_RELEASE_ZIP} ${GROX_RELEASE_DIR}/groxmath.dll.debug
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${GROX_RELEASE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/examples
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:groxmath> groxmath.dll.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=groxmath.dll.debug
          $<TARGET_FILE:groxmath> ${stage}/groxmath.dll
  COMMAND ${CMAKE_OBJCOPY} --strip-all $<TARGET_FILE:grox> ${stage}/grox.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/README.md ${stage}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${examples} ${stage}/examples/
  COMMAND ${CMAKE_COMMAND} -E tar cf ${GROX_RELEASE_ZIP} --format=zip ${GROX_RELEASE_NAME}
  WORKING_DIRECTORY ${GROX_RELEASE_DIR}
  DEPENDS groxmath grox ${PROJECT_SOURCE_DIR}/README.md ${examples}
  COMMENT "Packing ${GROX_RELEASE_NAME}.zip"
  VERBATIM)
add_custom_target(dist ALL DEPENDS ${GROX_RELEASE_ZIP})
