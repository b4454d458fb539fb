# cmake -DSOURCE_DIR=... -DFILES=<path;...> -DOUTPUT=ravik-x.y.z-dos.zip -P make_zip.cmake
#
# The DOS download: the files given, at the top of the zip in the order
# given, each byte for byte as built.  Info-ZIP's zip with -X stores no
# owner and no Unix times, only each file's DOS time, which is local time
# (hence TZ=UTC) and is set to the sources' date; the modes are set here,
# as umasks differ.  Two builds of one commit thus give the same zip.
include(${CMAKE_CURRENT_LIST_DIR}/../source_date_epoch.cmake)
ravik_source_date_epoch(epoch ${SOURCE_DIR})

set(staging ${OUTPUT}.files)
file(REMOVE_RECURSE ${staging} ${OUTPUT})
file(MAKE_DIRECTORY ${staging})
set(names)
foreach(path ${FILES})
    get_filename_component(name ${path} NAME)
    file(COPY_FILE ${path} ${staging}/${name})
    file(CHMOD ${staging}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(NOT epoch STREQUAL "")
        execute_process(COMMAND touch -d @${epoch} ${staging}/${name} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND names ${name})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -q -9 ${OUTPUT} ${names}
    WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${staging})
