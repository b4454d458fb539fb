# Read by cpack as it packs.  The packages install under /usr, and the
# program finds its window module by the path from bin to lib that the
# build was configured with: only a build configured for /usr has Debian's
# layout (lib/<triplet>/ravik).
if(NOT CPACK_RAVIK_INSTALL_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "The Debian packages are made from a build configured for /usr: "
        "cmake --workflow --preset deb, or cmake -DCMAKE_INSTALL_PREFIX=/usr")
endif()
# The packages' file times are the sources' date (source_date_epoch.cmake),
# unless SOURCE_DATE_EPOCH is given.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
ravik_source_date_epoch(epoch ${CPACK_RAVIK_SOURCE_DIR})
if(NOT epoch STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
