# The page in one file: index.html with its script, the module inside it,
# written in place of the script's reference, so that the page opens from
# file:// where a browser fetches no module beside it.
#
#   cmake -D PAGE=index.html -D SCRIPT=ravik-one-file.js -D OUTPUT=ravik.html -P OneFilePage.cmake

file(READ ${PAGE} page)
file(READ ${SCRIPT} script)
set(reference "<script src=\"ravik.js\"></script>")
string(FIND "${page}" "${reference}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${reference}")
endif()
# The HTML parser ends a script at the first "</script", wherever it is.
string(FIND "${script}" "</script" inside)
if(NOT inside EQUAL -1)
    message(FATAL_ERROR "${SCRIPT} holds \"</script\" and cannot be put inside the page")
endif()
string(REPLACE "${reference}" "<script>${script}</script>" page "${page}")
file(WRITE ${OUTPUT} "${page}")
