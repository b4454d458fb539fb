# DOS programs: flat .COM files built beside the Linux program.
#
# A .COM is loaded at offset 100h of one segment that CS, DS, ES and SS all
# name, after the 256-byte Program Segment Prefix.  Assembly programs come
# from nasm; C++ ones from clang for the i386 "code16" target (32-bit code
# with operand and address size prefixes, run in real mode) linked by lld
# into a flat binary with the start-up of machine/dos first.
#
# RAVIK_DOS is ON when nasm, clang and ld.lld are all found; every DOS
# program lands in RAVIK_DOS_DIR under its 8.3 name.

set(RAVIK_DOS_DIR ${CMAKE_BINARY_DIR}/dos)

find_program(RAVIK_NASM nasm)
find_program(RAVIK_CLANGXX clang++)
find_program(RAVIK_LD_LLD ld.lld)

if(RAVIK_NASM AND RAVIK_CLANGXX AND RAVIK_LD_LLD)
    set(RAVIK_DOS ON)
    file(MAKE_DIRECTORY ${RAVIK_DOS_DIR})
    execute_process(COMMAND ${RAVIK_CLANGXX} -print-resource-dir
        OUTPUT_VARIABLE RAVIK_CLANG_RESOURCE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    set(RAVIK_DOS OFF)
    message(STATUS "DOS programs: not built (needs nasm, clang and ld.lld)")
endif()

# -march=i386: the code16 target otherwise assumes an i686.  No floating
# point, no vector registers, no unwinding tables: none exists in real mode.
# Only the compiler's own headers (stdint.h) are reachable.  Link-time
# optimisation lets the one-instruction wrappers of machine/dos inline into
# their callers, as the Linux build's does for the emulated PC's.
set(RAVIK_CODE16_FLAGS
    --target=i386-unknown-none-code16 -march=i386
    -std=c++20 -Os -Wall -Wextra
    -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -nostdinc -nostdinc++ -isystem ${RAVIK_CLANG_RESOURCE_DIR}/include
    -fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector
    -mno-sse -mno-mmx -msoft-float
    -ffunction-sections -fdata-sections -flto)

# The start-up ends the program through the DOS exit wrapper of services.cpp,
# so every C++ program links the wrappers; the linker drops those it never calls.
set(RAVIK_DOS_STARTUP_SOURCES
    ${PROJECT_SOURCE_DIR}/machine/dos/startup.cpp
    ${PROJECT_SOURCE_DIR}/machine/dos/command_tail.cpp
    ${PROJECT_SOURCE_DIR}/machine/dos/memory.cpp
    ${PROJECT_SOURCE_DIR}/machine/dos/services.cpp)
set(RAVIK_DOS_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/machine/dos/com.ld)

# add_nasm_com(<target> SOURCE <file.asm> OUTPUT <NAME.COM>
#              [INCLUDE_DIRS ...] [DEPENDS ...])
function(add_nasm_com target)
    cmake_parse_arguments(N "" "SOURCE;OUTPUT" "INCLUDE_DIRS;DEPENDS" ${ARGN})
    if(NOT RAVIK_DOS)
        return()
    endif()
    get_filename_component(source ${N_SOURCE} ABSOLUTE)
    set(output ${RAVIK_DOS_DIR}/${N_OUTPUT})
    set(includes)
    foreach(dir ${N_INCLUDE_DIRS})
        get_filename_component(dir ${dir} ABSOLUTE)
        list(APPEND includes -i ${dir}/)
    endforeach()
    set(depfile ${CMAKE_CURRENT_BINARY_DIR}/${target}.d)
    add_custom_command(OUTPUT ${output}
        COMMAND ${RAVIK_NASM} -f bin ${includes} -MD ${depfile} -MT ${output} -o ${output} ${source}
        DEPENDS ${source} ${N_DEPENDS}
        DEPFILE ${depfile}
        COMMENT "Assembling ${N_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# add_code16_com(<target> OUTPUT <NAME.COM> SOURCES ... [INCLUDE_DIRS ...])
# The sources are compiled with the start-up of machine/dos and linked by
# machine/dos/com.ld; RAVIK_SIGN_INCLUDE_DIR (the sign's own folders) is
# always on the include path.  NAME.map beside the objects lists the layout.
function(add_code16_com target)
    cmake_parse_arguments(C "" "OUTPUT" "SOURCES;INCLUDE_DIRS" ${ARGN})
    if(NOT RAVIK_DOS)
        return()
    endif()
    set(output ${RAVIK_DOS_DIR}/${C_OUTPUT})
    set(object_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.dos)
    file(MAKE_DIRECTORY ${object_dir})
    set(includes -I${RAVIK_SIGN_INCLUDE_DIR})
    foreach(dir ${C_INCLUDE_DIRS})
        get_filename_component(dir ${dir} ABSOLUTE)
        list(APPEND includes -I${dir})
    endforeach()
    set(objects)
    foreach(source ${C_SOURCES} ${RAVIK_DOS_STARTUP_SOURCES})
        get_filename_component(source ${source} ABSOLUTE)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${source})
        string(REPLACE "/" "_" name ${name})
        set(object ${object_dir}/${name}.o)
        add_custom_command(OUTPUT ${object}
            COMMAND ${RAVIK_CLANGXX} ${RAVIK_CODE16_FLAGS} ${includes}
                -MD -MF ${object}.d -MT ${object} -c ${source} -o ${object}
            DEPENDS ${source}
            DEPFILE ${object}.d
            COMMENT "Compiling ${name} for DOS"
            VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    add_custom_command(OUTPUT ${output}
        COMMAND ${RAVIK_LD_LLD} -m elf_i386 -T ${RAVIK_DOS_LINKER_SCRIPT} --gc-sections
            --oformat=binary -Map=${object_dir}/${C_OUTPUT}.map -o ${output} ${objects}
        DEPENDS ${objects} ${RAVIK_DOS_LINKER_SCRIPT}
        COMMENT "Linking ${C_OUTPUT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
