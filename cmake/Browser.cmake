# The browser build: the unchanged sign on the emulated PC in WebAssembly,
# shown by a web page (programs/web), with its tests.  Configured by
#
#   emcmake cmake -S . -B build-web
#
# Of the emulated PC it takes the VGA, the video BIOS, the board and the
# loader; the font service is the font ROM and CP932 is tables, both made at
# build time by host tools of a native build of this project (in host/),
# which also gives the tests ravik-capture and ravik.  None of the Linux program's
# file, terminal or signal code is here.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Emscripten's own scripts run on node and need acorn, which Debian keeps
# where only Debian's node looks.
find_path(RAVIK_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(RAVIK_NODE_MODULES)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${RAVIK_NODE_MODULES})
endif()
find_program(RAVIK_NODE NAMES node nodejs REQUIRED)

# -O2, and link-time optimisation for all but the program image's objects
# (which must stay plain objects): it brings the machine wrappers into the
# panel's column step, as on Linux.  Exceptions are the JavaScript kind: a
# run of the program ends by one (pc/kernel/program.h), and only these pass
# through Asyncify's pauses.
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fexceptions "$<$<NOT:$<IN_LIST:$<TARGET_PROPERTY:NAME>,ravik_sign_image_objects;ravik_sign_stateless_check>>:-flto>")
add_link_options(-fexceptions)

# --- Host tools -------------------------------------------------------------
include(ExternalProject)
set(RAVIK_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(RAVIK_CAPTURE ${RAVIK_HOST_DIR}/ravik-capture)
set(RAVIK_LINUX_PROGRAM ${RAVIK_HOST_DIR}/ravik)
ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${RAVIK_HOST_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DRAVIK_BUILD_TESTS=OFF -DRAVIK_BUILD_BENCHMARKS=OFF -DRAVIK_WINDOW=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target font_rom cp932_table_files ravik-capture ravik
    INSTALL_COMMAND ""
    # The tools follow the sources, as the rest of the build does.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS
        ${RAVIK_HOST_DIR}/programs/dosvfont/font_rom/font_rom_tables.bin
        ${RAVIK_HOST_DIR}/programs/dosvfont/font_rom/font_rom_half_width.bin
        ${RAVIK_HOST_DIR}/programs/dosvfont/font_rom/font_rom_patterns.bin
        ${RAVIK_HOST_DIR}/programs/web/cp932/cp932_decode.bin
        ${RAVIK_HOST_DIR}/programs/web/cp932/cp932_encode_exceptions.bin
        ${RAVIK_CAPTURE} ${RAVIK_LINUX_PROGRAM}
    USES_TERMINAL_BUILD ON)

# --- The sign ----------------------------------------------------------------
# Its program image as on Linux, with the segments of a WebAssembly object
# in place of ELF sections.
add_custom_command(OUTPUT ${RAVIK_SIGN_IMAGE}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/wasm_program_image.py ${RAVIK_SIGN_IMAGE_DIR}
        --objects $<TARGET_OBJECTS:ravik_sign_image_objects>
        --stateless $<TARGET_OBJECTS:ravik_sign_stateless_check>
    DEPENDS ravik_sign_image_objects ravik_sign_stateless_check
        $<TARGET_OBJECTS:ravik_sign_image_objects> $<TARGET_OBJECTS:ravik_sign_stateless_check>
        ${PROJECT_SOURCE_DIR}/cmake/wasm_program_image.py
    COMMENT "Making the sign's program image"
    COMMAND_EXPAND_LISTS
    VERBATIM)
add_library(ravik_sign STATIC ${RAVIK_SIGN_STATELESS_SOURCES} ${RAVIK_SIGN_IMAGE})
target_link_libraries(ravik_sign PRIVATE ravik_sign_flags)
target_include_directories(ravik_sign INTERFACE ${PROJECT_SOURCE_DIR})

# --- The emulated PC ---------------------------------------------------------
add_subdirectory(pc/vga)
add_subdirectory(pc/bios)
add_library(pc_core STATIC pc/pc.cpp pc/console/stdin_bytes.cpp)
target_include_directories(pc_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pc_core PUBLIC pc_vga pc_bios)
add_library(pc_program STATIC pc/kernel/command_line.cpp pc/kernel/program.cpp pc/kernel/program_image.cpp)
target_link_libraries(pc_program PUBLIC pc_core)
add_library(pc_font_rom STATIC pc/dosv/font_rom.cpp)
target_include_directories(pc_font_rom PUBLIC ${PROJECT_SOURCE_DIR})
add_library(pc_cp932_table STATIC pc/text/cp932_table.cpp)
target_include_directories(pc_cp932_table PUBLIC ${PROJECT_SOURCE_DIR})
add_subdirectory(pc/presenter/web)

add_library(ravik_machine_pc STATIC machine/pc/cpu.cpp machine/pc/services.cpp)
target_link_libraries(ravik_machine_pc PUBLIC pc_core)
add_library(ravik_on_pc INTERFACE)
target_link_libraries(ravik_on_pc INTERFACE pc_program ravik_sign ravik_machine_pc)

# --- The page ----------------------------------------------------------------
add_subdirectory(recorder)
set(RAVIK_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
add_subdirectory(programs/web)

if(RAVIK_BUILD_BENCHMARKS)
    add_executable(page_step bench/page_step.cpp)
    target_link_libraries(page_step PRIVATE ravik_on_pc pc_web)
    target_link_options(page_step PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1
        "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/bench/page_step_node.js")
    set_target_properties(page_step PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
        LINK_DEPENDS ${PROJECT_SOURCE_DIR}/bench/page_step_node.js)
endif()

# The tests: GoogleTest built from its sources, as Debian's libgtest-dev
# ships them, for WebAssembly.
find_path(RAVIK_GOOGLETEST_SOURCES googletest/CMakeLists.txt PATHS /usr/src/googletest
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(RAVIK_BUILD_TESTS AND NOT RAVIK_GOOGLETEST_SOURCES)
    message(STATUS "The page's tests: not built (needs GoogleTest's sources, Debian's libgtest-dev)")
elseif(RAVIK_BUILD_TESTS)
    enable_testing()
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${RAVIK_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    add_subdirectory(tests/programs/web)
endif()
