# Run by cpack before it builds the package: the Debian dependencies from the libraries the
# program and the window module link, found by dpkg-shlibdeps. The program's are Depends; what
# only the window module needs (SDL2, X11) is Recommends, since the program runs without it.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
include(${CPACK_QUILLDEN_FILES})

# The dependencies of `file` as a list of "name (>= version)".
function(quillden_shlibdeps file out)
  # dpkg-shlibdeps wants to run in a source package: an empty debian/control satisfies it.
  set(dir ${CPACK_PACKAGE_DIRECTORY}/_shlibdeps)
  file(WRITE ${dir}/debian/control "")
  execute_process(COMMAND dpkg-shlibdeps -O -e${file} WORKING_DIRECTORY ${dir}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps ${file}: ${errors}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" _ "${output}")
  string(REPLACE ", " ";" list "${CMAKE_MATCH_1}")
  set(${out} ${list} PARENT_SCOPE)
endfunction()

quillden_shlibdeps(${QUILLDEN_PACKAGE_PROGRAM} depends)
set(names)
foreach(entry ${depends})
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  list(APPEND names ${name})
endforeach()
set(recommends)
if(QUILLDEN_PACKAGE_MODULE)
  quillden_shlibdeps(${QUILLDEN_PACKAGE_MODULE} module)
  foreach(entry ${module})
    string(REGEX MATCH "^[^ ]+" name "${entry}")
    if(NOT name IN_LIST names)
      list(APPEND recommends ${entry})
    endif()
  endforeach()
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
