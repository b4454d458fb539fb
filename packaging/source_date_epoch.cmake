# The time that a build of these sources stands for, in seconds since 1970
# (SOURCE_DATE_EPOCH): as the environment gives it, else the time of the
# commit checked out, else empty (the files' own times then stay).  The
# packages, the DOS zip and the changelog take their dates from it, so that
# two builds of one commit give the same bytes.
function(ravik_source_date_epoch result source_dir)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "")
        find_program(RAVIK_GIT git)
        if(RAVIK_GIT)
            execute_process(COMMAND ${RAVIK_GIT} -C ${source_dir} log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
    endif()
    set(${result} "${epoch}" PARENT_SCOPE)
endfunction()
