# cmake -DTEMPLATE=README.TXT.in -DOUTPUT=README.TXT -DVERSION=... -DDOS_DIR=... -P write_readme.cmake
#
# The DOS download's note, with the sizes of the files as built, in CRLF
# lines as DOS editors and TYPE expect them.

# 1234567 as 1,234,567.
function(with_thousands result number)
    set(text "")
    while(number MATCHES "^([0-9]+)([0-9][0-9][0-9])$")
        set(text ",${CMAKE_MATCH_2}${text}")
        set(number ${CMAKE_MATCH_1})
    endwhile()
    set(${result} "${number}${text}" PARENT_SCOPE)
endfunction()

foreach(name RAVIK_COM DOSVFONT_COM SIGN_BAT RAVIK_IMG)
    string(REPLACE "_" "." file ${name})
    file(SIZE ${DOS_DIR}/${file} bytes)
    with_thousands(${name}_BYTES ${bytes})
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY NEWLINE_STYLE DOS)
