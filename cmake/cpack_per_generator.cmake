# Read by cpack for each generator it runs. Debian asks every package for a copyright file
# and a changelog in its documents folder: the Debian package alone installs them too.
if(CPACK_GENERATOR STREQUAL "DEB")
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_GROX_BUILD_DIR} GroxMath debian /)
endif()
