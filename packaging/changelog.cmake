# cmake -DSOURCE_DIR=... -DVERSION=... -DMAINTAINER=... -DOUTPUT=changelog.gz -P changelog.cmake
#
# The Debian changelog of the packages: one entry for the version, dated
# by the sources (source_date_epoch.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
ravik_source_date_epoch(epoch ${SOURCE_DIR})
if(NOT epoch STREQUAL "")
    # string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set.
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${OUTPUT}.txt "ravik (${VERSION}) unstable; urgency=medium

  * ravik ${VERSION}.

 -- ${MAINTAINER}  ${date}
")
# -n: no name and no time in the header, as Debian wants it.
execute_process(COMMAND gzip -9nc ${OUTPUT}.txt OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
