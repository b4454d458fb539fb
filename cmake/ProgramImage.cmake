# Makes the program image: the sign's objects with their writable data moved
# into sections of their own, program_data and program_bss, so that the PC's loader can give the program a fresh load
# (pc/kernel/program_image.cpp), as DOS loads a program's file and its
# start-up clears the BSS.  The linker brackets each section with
# __start_ and __stop_ symbols.  The data that never changes after the
# dynamic loader has relocated it (.data.rel.ro) stays where it is.
#
# A file linked with link-time optimisation cannot be moved this way, since
# its sections are only made at the final link; such a file must hold no
# writable data at all, which a plain object of it shows.
#
# cmake -D OBJCOPY=objcopy -D READELF=readelf -D OUTPUT_DIR=image
#       -D OBJECTS="x.dir/app/a.cpp.o|..." -D STATELESS="y.dir/c.cpp.o|..." -P ProgramImage.cmake
# writes OUTPUT_DIR/app_a.cpp.o for x.dir/app/a.cpp.o: each object stays one,
# so that a program linking a few of them does not pull in the rest.

string(REPLACE "|" ";" objects "${OBJECTS}")
string(REPLACE "|" ";" stateless "${STATELESS}")

# The writable, allocated sections of an object that hold anything.
function(writable_sections object result)
    execute_process(COMMAND ${READELF} -SW ${object} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
    # Name, type, address, offset, size, entry size, flags; a name may
    # not open a list entry with its bracket.
    string(REGEX MATCHALL " \\.[^ ]+ +(PROGBITS|NOBITS) +[0-9a-f]+ [0-9a-f]+ [0-9a-f]+ [0-9a-f]+ +[A-Za-z]*"
        entries "${listing}")
    set(found)
    foreach(entry ${entries})
        string(REGEX MATCH "^ ([^ ]+) +[A-Z]+ +[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+) [0-9a-f]+ +([A-Za-z]*)$" _ "${entry}")
        set(name ${CMAKE_MATCH_1})
        set(size ${CMAKE_MATCH_2})
        set(flags ${CMAKE_MATCH_3})
        if(flags MATCHES "W" AND flags MATCHES "A" AND NOT flags MATCHES "X" AND NOT size MATCHES "^0+$"
                AND name MATCHES "^\\.(data|bss)" AND NOT name MATCHES "^\\.data\\.rel\\.ro")
            list(APPEND found ${name})
        endif()
    endforeach()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

foreach(object ${stateless})
    writable_sections(${object} sections)
    if(sections)
        get_filename_component(name ${object} NAME)
        message(FATAL_ERROR "${name} holds writable data (${sections}), which a fresh load could not put back: "
            "build it into the program image instead")
    endif()
endforeach()

foreach(object ${objects})
    string(REGEX REPLACE "^.*\\.dir/(\\./)?" "" name ${object})
    string(REPLACE "/" "_" name ${name})
    writable_sections(${object} sections)
    set(renames)
    foreach(section ${sections})
        if(section MATCHES "^\\.bss")
            list(APPEND renames --rename-section ${section}=program_bss)
        else()
            list(APPEND renames --rename-section ${section}=program_data)
        endif()
    endforeach()
    execute_process(COMMAND ${OBJCOPY} ${renames} ${object} ${OUTPUT_DIR}/${name} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
