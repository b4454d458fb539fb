# Files made at build time as byte arrays of a C++ source, for data that a
# program carries inside itself (the browser page's font ROM and CP932
# tables, which a page has no files to read from):
#
#   cmake -D OUTPUT=data.cpp -D NAMESPACE=embedded -D "FILES=a.bin=first|b.bin=second" -P EmbedFiles.cmake
#
# defines NAMESPACE::first() and NAMESPACE::second(), each giving the bytes
# of its file as a std::span<const std::uint8_t>.

string(REPLACE "|" ";" files "${FILES}")
set(source "// Made at build time by cmake/EmbedFiles.cmake.\n#include <cstdint>\n#include <span>\n\nnamespace ${NAMESPACE} {\n")
foreach(entry ${files})
    string(REGEX MATCH "^(.*)=([A-Za-z_][A-Za-z0-9_]*)$" _ "${entry}")
    set(path ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT name)
        message(FATAL_ERROR "EmbedFiles: '${entry}' is no FILE=NAME")
    endif()
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Sixteen bytes a line.
    string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
    string(APPEND source "\nnamespace {\nalignas(4) const std::uint8_t ${name}_bytes[${size} + 1] = {\n${bytes}0};\n}  // namespace\n\n"
        "std::span<const std::uint8_t> ${name}() { return {${name}_bytes, ${size}}; }\n")
endforeach()
string(APPEND source "\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
