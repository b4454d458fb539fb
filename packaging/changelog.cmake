# cmake -DSOURCE_DIR=... -DVERSION=... -DMAINTAINER=... -DOUTPUT=changelog.gz -P changelog.cmake
#
# The Debian changelog of the packages: one entry for the version, dated
# by the sources (source_date_epoch.cmake).  Written only when it changes,
# so that a build that changes nothing packs nothing again.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
ravik_source_date_epoch(epoch ${SOURCE_DIR})
if(NOT epoch STREQUAL "")
    # string(TIMESTAMP) reads the time from SOURCE_DATE_EPOCH when it is set.
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(text "ravik (${VERSION}) unstable; urgency=medium

  * ravik ${VERSION}.

 -- ${MAINTAINER}  ${date}
")
set(plain ${OUTPUT}.txt)
if(EXISTS ${OUTPUT} AND EXISTS ${plain})
    file(READ ${plain} old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE ${plain} "${text}")
# -n: no name and no time in the header, as Debian wants it.
execute_process(COMMAND gzip -9nc ${plain} OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
