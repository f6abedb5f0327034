# Run by cpack before it builds the package: the Debian dependencies from the libraries the
# program and its modules link, found by dpkg-shlibdeps. The program's are Depends; what only a
# module needs (SDL2 and X11 for the window, cairo for the plot) is Recommends, since the program
# runs without it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
include(${CPACK_QUILLDEN_FILES})

# The dependencies of the ELF `files` as a list of "name (>= version)".
function(quillden_shlibdeps out)
  # dpkg-shlibdeps wants to run in a source package: an empty debian/control satisfies it.
  set(dir ${CPACK_PACKAGE_DIRECTORY}/_shlibdeps)
  file(WRITE ${dir}/debian/control "")
  set(arguments)
  foreach(file ${ARGN})
    list(APPEND arguments -e${file})
  endforeach()
  execute_process(COMMAND dpkg-shlibdeps -O ${arguments} WORKING_DIRECTORY ${dir}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps ${ARGN}: ${errors}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${output}")
  string(REPLACE ", " ";" list "${CMAKE_MATCH_1}")
  set(${out} ${list} PARENT_SCOPE)
endfunction()

quillden_shlibdeps(depends ${QUILLDEN_PACKAGE_PROGRAM})
set(names)
foreach(entry ${depends})
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  list(APPEND names ${name})
endforeach()
quillden_shlibdeps(everything ${QUILLDEN_PACKAGE_PROGRAM} ${QUILLDEN_PACKAGE_MODULES})
set(recommends)
foreach(entry ${everything})
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  if(NOT name IN_LIST names)
    list(APPEND recommends ${entry})
  endif()
endforeach()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
