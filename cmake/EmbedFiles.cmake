# Files made at build time as byte arrays of a C++ source, for data that a
# program carries inside itself (the browser page's font ROM and CP932
# tables, which a page has no files to read from):
#
#   cmake -D OUTPUT=data.cpp -D NAMESPACE=embedded -D "FILES=a.bin=first|b.bin=second:planes" -P EmbedFiles.cmake
#
# defines NAMESPACE::first() and NAMESPACE::second(), each giving the bytes
# of its file as a std::span<const std::uint8_t>.
#
# A file of two-byte units (pattern rows of two bytes, 16-bit table entries)
# marked :planes is kept as two planes, its even bytes and then its odd
# ones, and interleaved again at its first use: bytes of the same kind
# compress better side by side, and a page weighs what it fetches gzipped.

string(REPLACE "|" ";" files "${FILES}")
set(source "// Made at build time by cmake/EmbedFiles.cmake.\n#include <cstddef>\n#include <cstdint>\n#include <span>\n#include <vector>\n\nnamespace ${NAMESPACE} {\n")

function(as_array hex result)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Sixteen bytes a line.
    string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
    set(${result} "${bytes}" PARENT_SCOPE)
endfunction()

foreach(entry ${files})
    if(NOT entry MATCHES "^(.*)=([A-Za-z_][A-Za-z0-9_]*)(:planes)?$")
        message(FATAL_ERROR "EmbedFiles: '${entry}' is no FILE=NAME")
    endif()
    set(path ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    set(planes ${CMAKE_MATCH_3})
    file(READ ${path} hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    if(NOT planes)
        as_array("${hex}" bytes)
        string(APPEND source "\nnamespace {\nalignas(4) const std::uint8_t ${name}_bytes[${size} + 1] = {\n${bytes}0};\n}  // namespace\n\n"
            "std::span<const std::uint8_t> ${name}() { return {${name}_bytes, ${size}}; }\n")
        continue()
    endif()
    math(EXPR odd "${size} % 2")
    if(odd)
        message(FATAL_ERROR "EmbedFiles: ${path} has an odd number of bytes and no two planes")
    endif()
    math(EXPR half "${size} / 2")
    string(REGEX REPLACE "(..)(..)" "\\1" even_hex "${hex}")
    string(REGEX REPLACE "(..)(..)" "\\2" odd_hex "${hex}")
    as_array("${even_hex}" even_bytes)
    as_array("${odd_hex}" odd_bytes)
    string(APPEND source "\nnamespace {\nconst std::uint8_t ${name}_planes[2][${half} + 1] = {{\n${even_bytes}0}, {\n${odd_bytes}0}};\n}  // namespace\n\n"
        "std::span<const std::uint8_t> ${name}()\n{\n"
        "    static const std::vector<std::uint8_t> bytes = [] {\n"
        "        std::vector<std::uint8_t> interleaved(${size});\n"
        "        for (std::size_t i = 0; i < interleaved.size(); ++i) {\n"
        "            interleaved[i] = ${name}_planes[i % 2][i / 2];\n"
        "        }\n"
        "        return interleaved;\n"
        "    }();\n"
        "    return bytes;\n}\n")
endforeach()
string(APPEND source "\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
