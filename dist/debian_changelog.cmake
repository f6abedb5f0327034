# cmake -DAWK=... -DGZIP=... -DSCRIPT=debian_changelog.awk -DINPUT=CHANGELOG.md -DOUTPUT=FILE
#       -DPACKAGE=... -DVERSION=... -DMAINTAINER=... -P debian_changelog.cmake
# Writes OUTPUT.gz: INPUT as a Debian changelog, compressed with gzip -9n.
execute_process(
  COMMAND ${AWK} -v "package=${PACKAGE}" -v "version=${VERSION}" -v "maintainer=${MAINTAINER}"
          -f ${SCRIPT} ${INPUT}
  OUTPUT_FILE ${OUTPUT} ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "${errors}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip -9nf ${OUTPUT} failed")
endif()
