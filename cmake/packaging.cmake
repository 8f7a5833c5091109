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

# Writes `content` to `output` with `line_ends` (LF or CRLF), touching the file only when
# what it holds changes.
function(grox_write_text output content line_ends)
  if(line_ends STREQUAL "CRLF")
    string(REPLACE "\n" "\r\n" content "${content}")
  endif()
  if(EXISTS "${output}")
    file(READ "${output}" written)
    if(written STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${output}" "${content}")
endfunction()

# The user's guide as the packages carry it: docs/guide.md, which names no version so that
# it reads as it is in the tree, with the version put in its title ("GroxMath 44002: user's
# guide") and the title's underline drawn to its new length.
function(grox_write_guide output line_ends)
  set(source ${PROJECT_SOURCE_DIR}/docs/guide.md)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} guide)
  if(NOT guide MATCHES "^GroxMath([^\n]*)\n=+\n")
    message(FATAL_ERROR "docs/guide.md does not start with a title \"GroxMath...\" underlined with =")
  endif()
  string(LENGTH "${CMAKE_MATCH_0}" heading_length)
  string(SUBSTRING "${guide}" ${heading_length} -1 body)
  set(title "GroxMath ${PROJECT_VERSION}${CMAKE_MATCH_1}")
  string(LENGTH "${title}" title_length)
  string(REPEAT "=" ${title_length} underline)
  grox_write_text(${output} "${title}\n${underline}\n${body}" ${line_ends})
endfunction()

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_release.cmake)
else()
  set(GROX_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  grox_write_guide(${GROX_DOCS_DIR}/guide.md LF)
  # The man page names the version and where the guide and the examples are installed,
  # written for roff: a backslash as \e, a hyphen as \-, a space that does not break.
  string(REPLACE "\\" "\\e" GROX_MAN_DOCDIR "${CMAKE_INSTALL_FULL_DOCDIR}")
  string(REPLACE "-" "\\-" GROX_MAN_DOCDIR "${GROX_MAN_DOCDIR}")
  string(REPLACE " " "\\ " GROX_MAN_DOCDIR "${GROX_MAN_DOCDIR}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/grox.1.in ${GROX_DOCS_DIR}/grox.1 @ONLY)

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
