# Run by cpack before it builds the package: the Debian dependencies from the libraries the
# program and its modules link, found by dpkg-shlibdeps. The program's are Depends; what only a
# module needs (SDL2 and X11 for the window, cairo for the plot) is Recommends, since the program
# runs without it. Built-Using names the package of the font whose glyphs are compiled in.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
include(${CPACK_QUILLDEN_FILES})

# The package installs under /usr: a build for another prefix has that prefix compiled into the
# program and written in its manual.
if(NOT CPACK_QUILLDEN_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "quillden: this build is for ${CPACK_QUILLDEN_INSTALL_PREFIX}, the package "
    "installs under ${CPACK_PACKAGING_INSTALL_PREFIX}: package a build configured with "
    "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}")
endif()
# A program with its own copies of libpng, zlib and ncurses would miss their security updates.
if(CPACK_QUILLDEN_STATIC_RUNTIME)
  message(FATAL_ERROR "quillden: this build links its own copies of its libraries "
    "(QUILLDEN_STATIC_RUNTIME, the release preset); package a build without it")
endif()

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

# The font package of the glyphs, at the version installed here.
execute_process(COMMAND dpkg-query -S ${CPACK_QUILLDEN_FONT_PCF}
  OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
string(REGEX MATCH "^[^:,]+" font_package "${owner}")
if(status EQUAL 0 AND font_package)
  execute_process(COMMAND dpkg-query -W "-f=\${Version}" ${font_package}
    OUTPUT_VARIABLE font_version RESULT_VARIABLE status ERROR_QUIET)
endif()
if(status EQUAL 0 AND font_version)
  # CPack has no Built-Using of its own; the control file takes the field from the line after
  # the section's.
  string(APPEND CPACK_DEBIAN_PACKAGE_SECTION "\nBuilt-Using: ${font_package} (= ${font_version})")
else()
  message(WARNING "quillden: no Debian package holds the font ${CPACK_QUILLDEN_FONT_PCF}; "
    "the package has no Built-Using field")
endif()
