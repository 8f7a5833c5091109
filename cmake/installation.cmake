# `make install` and `make uninstall`, run as a script:
#   cmake -D ACTION=install|uninstall -D BUILD=DIR -D PREFIX=DIR -P installation.cmake
# install installs the build in BUILD (configured for PREFIX) and records what it puts
# there: every file it installs, and every folder it creates because it did not exist.
# uninstall removes those files, then those folders once they are empty, and nothing else.
# Both go under $DESTDIR when it is set, as cmake --install does.
#
# What an install puts where is found by installing into a scratch folder first: so the
# record is written before anything reaches the prefix, and a failed install can be undone
# too. A second install into the same prefix adds to the first's record. Each prefix has a
# record of its own in BUILD, so that one build installs into several prefixes.
cmake_minimum_required(VERSION 3.20)

foreach(variable ACTION BUILD PREFIX)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "installation.cmake needs -D ${variable}=...")
  endif()
endforeach()

string(MD5 prefix_key "$ENV{DESTDIR}${PREFIX}")
set(record_dir "${BUILD}/installed/${prefix_key}")
set(files_record "${record_dir}/files.txt")
set(folders_record "${record_dir}/folders.txt")

# Reads a record, one path a line, into `out`.
function(read_record path out)
  set(lines)
  if(EXISTS "${path}")
    file(STRINGS "${path}" lines ENCODING UTF-8)
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Writes `paths` to a record, together with what it held already, one path a line.
function(add_to_record path paths)
  read_record("${path}" known)
  list(APPEND known ${paths})
  list(REMOVE_DUPLICATES known)
  list(SORT known)
  list(JOIN known "\n" text)
  file(WRITE "${path}" "${text}\n")
endfunction()

function(install_recorded)
  set(stage "${BUILD}/install-stage")
  file(REMOVE_RECURSE "${stage}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${stage}$ENV{DESTDIR}" ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
    OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "installing ${BUILD} into a scratch folder failed; nothing was installed into ${PREFIX}")
  endif()
  # CMake's own list of the files it installed, without DESTDIR.
  file(STRINGS "${BUILD}/install_manifest.txt" installed_files ENCODING UTF-8)
  list(TRANSFORM installed_files PREPEND "$ENV{DESTDIR}" OUTPUT_VARIABLE files)
  string(LENGTH "${stage}" stage_length)
  file(GLOB_RECURSE staged_entries LIST_DIRECTORIES true "${stage}/*")
  set(new_folders)
  foreach(staged IN LISTS staged_entries)
    string(SUBSTRING "${staged}" ${stage_length} -1 path)
    if(IS_DIRECTORY "${staged}" AND NOT EXISTS "${path}")
      list(APPEND new_folders "${path}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${stage}")

  file(MAKE_DIRECTORY "${record_dir}")
  add_to_record("${files_record}" "${files}")
  add_to_record("${folders_record}" "${new_folders}")
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "installing into ${PREFIX} failed; make uninstall removes what it installed")
  endif()
endfunction()

function(uninstall_recorded)
  if(NOT EXISTS "${files_record}")
    message(FATAL_ERROR "nothing is recorded as installed into $ENV{DESTDIR}${PREFIX} from ${BUILD} "
                        "(make install PREFIX=... records it there)")
  endif()
  read_record("${files_record}" files)
  set(kept "")
  foreach(path IN LISTS files)
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      message(STATUS "Removing: ${path}")
      file(REMOVE "${path}")
      if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        list(APPEND kept "${path}")
      endif()
    endif()
  endforeach()
  # A file that could not be removed keeps the record, so that a later uninstall can finish.
  if(kept)
    list(JOIN kept "\n  " kept_lines)
    message(FATAL_ERROR "could not remove:\n  ${kept_lines}\nthe record of the installation is kept")
  endif()
  # Deepest first, so that a folder emptied by removing the one inside it goes too.
  read_record("${folders_record}" folders)
  list(SORT folders)
  list(REVERSE folders)
  foreach(folder IN LISTS folders)
    if(NOT IS_DIRECTORY "${folder}" OR IS_SYMLINK "${folder}")
      continue()
    endif()
    file(GLOB children LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(children)
      message(STATUS "Keeping ${folder}: it holds files that were not installed")
    else()
      message(STATUS "Removing: ${folder}/")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${record_dir}")
endfunction()

if(ACTION STREQUAL "install")
  install_recorded()
elseif(ACTION STREQUAL "uninstall")
  uninstall_recorded()
else()
  message(FATAL_ERROR "ACTION is install or uninstall, not ${ACTION}")
endif()
