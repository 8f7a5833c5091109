# The Windows release (`make dist`): CPack's zip of grox.exe and groxmath.dll, both stripped,
# the user's guide as README.txt, the licence as LICENSE.txt and the example scripts in
# examples\, the texts with CRLF line ends, for Notepad (the tree keeps LF). The files lie
# at the zip's top, with no folder around them, as the guide's steps say: Windows' "Extract
# All" makes a folder for them itself, and a folder inside would be a folder in a folder.
# The DLL's debug information goes to groxmath.dll.debug beside the zip; the DLL names it in
# a .gnu_debuglink section so that a debugger finds it.
set(GROX_RELEASE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x64)
set(GROX_RELEASE_DIR ${PROJECT_BINARY_DIR}/dist)
set(stage ${PROJECT_BINARY_DIR}/release-files)
file(GLOB examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.grox)

set(GROX_RELEASE_README ${stage}/README.txt)
grox_write_guide(${GROX_RELEASE_README} CRLF)
set(texts ${PROJECT_SOURCE_DIR}/LICENSE ${examples})
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${texts})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
grox_write_text(${stage}/LICENSE.txt "${licence}" CRLF)
set(staged_examples)
foreach(example IN LISTS examples)
  get_filename_component(name ${example} NAME)
  file(READ ${example} script)
  grox_write_text(${stage}/examples/${name} "${script}" CRLF)
  list(APPEND staged_examples ${stage}/examples/${name})
endforeach()

add_custom_command(
  OUTPUT ${stage}/groxmath.dll ${stage}/grox.exe ${GROX_RELEASE_DIR}/groxmath.dll.debug
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GROX_RELEASE_DIR}
  COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:groxmath> ${GROX_RELEASE_DIR}/groxmath.dll.debug
  COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${GROX_RELEASE_DIR}/groxmath.dll.debug
          $<TARGET_FILE:groxmath> ${stage}/groxmath.dll
  COMMAND ${CMAKE_OBJCOPY} --strip-all $<TARGET_FILE:grox> ${stage}/grox.exe
  DEPENDS groxmath grox
  COMMENT "Stripping grox.exe and groxmath.dll for the release"
  VERBATIM)
add_custom_target(release_files ALL DEPENDS ${stage}/groxmath.dll ${stage}/grox.exe)

# A component of its own, flat as the zip lays it out; the usual install rules stay apart.
install(PROGRAMS ${stage}/grox.exe ${stage}/groxmath.dll DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
install(FILES ${stage}/README.txt ${stage}/LICENSE.txt DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
install(FILES ${staged_examples} DESTINATION examples COMPONENT windows_zip EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_DIRECTORY ${GROX_RELEASE_DIR})
set(CPACK_PACKAGE_FILE_NAME ${GROX_RELEASE_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} ${PROJECT_NAME} windows_zip /)
