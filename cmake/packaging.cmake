# What a user receives besides grox and the module: the licence, the user's guide and the
# man page, installed with them; and CPack's packages of the install rules: a tarball and a
# Debian package on Linux (`make package`), the release zip on Windows (`make dist`, set
# up in windows_release.cmake).

# Debian keeps a package's documents under the package's own name, in lower case.
if(NOT CMAKE_INSTALL_DOCDIR)
  set(CMAKE_INSTALL_DOCDIR share/doc/groxmath)
endif()
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME GroxMath)
set(CPACK_PACKAGE_VENDOR "the GroxMath authors")
set(CPACK_PACKAGE_CONTACT "the GroxMath authors <groxmath@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "exact decimal arithmetic on numbers written as text")
# Debian shows the description as written: lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "GroxMath is an extender module for a scripting-language interpreter: it adds"
  "nine functions for exact decimal arithmetic on signed numbers written as text,"
  "up to 2046 characters long: addition, subtraction, multiplication and"
  "division, with settings for fixed decimal places, quotient digits, thousands"
  "grouping and the separator characters."
  ""
  "This package holds the module built for Linux and grox, a command-line host"
  "that loads it and runs scripts or an interactive prompt.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Read by cpack once for each generator; adds what only the Debian package carries.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_per_generator.cmake)
set(CPACK_GROX_BUILD_DIR ${PROJECT_BINARY_DIR})
set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} ${PROJECT_NAME} ALL /)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_release.cmake)
else()
  # The user's guide and the man page name the version; CMake writes it in.
  set(GROX_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/guide.md ${GROX_DOCS_DIR}/guide.md @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/docs/grox.1 ${GROX_DOCS_DIR}/grox.1 @ONLY)

  find_program(GZIP gzip REQUIRED)
  # Man pages and changelogs go compressed, as Debian asks; man reads them so anywhere.
  add_custom_command(OUTPUT ${GROX_DOCS_DIR}/grox.1.gz
    COMMAND ${GZIP} -9nkf ${GROX_DOCS_DIR}/grox.1
    DEPENDS ${GROX_DOCS_DIR}/grox.1 VERBATIM)

  # Debian's own files: the licence as the package's copyright file, and a changelog.
  string(TIMESTAMP GROX_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.in ${GROX_DOCS_DIR}/debian/changelog @ONLY)
  add_custom_command(OUTPUT ${GROX_DOCS_DIR}/debian/changelog.gz
    COMMAND ${GZIP} -9nkf ${GROX_DOCS_DIR}/debian/changelog
    DEPENDS ${GROX_DOCS_DIR}/debian/changelog VERBATIM)
  add_custom_target(compressed_docs ALL
    DEPENDS ${GROX_DOCS_DIR}/grox.1.gz ${GROX_DOCS_DIR}/debian/changelog.gz)

  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${GROX_DOCS_DIR}/guide.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${GROX_DOCS_DIR}/grox.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
    COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${GROX_DOCS_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT debian EXCLUDE_FROM_ALL)

  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_PACKAGE_NAME groxmath)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
