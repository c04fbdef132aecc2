# Runs the program once with the arguments given and checks how it ends.
#   -DPROGRAM=<program>  -DARGS=<arguments separated by '|'>  -DSTATUS=<exit status>
#   -DLAST_LINE=<last line of standard output>  -DLINES=<number of output lines>
# A failing run (status other than 0) must print nothing on standard output,
# say what was wrong on the first line of standard error and show the usage.
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

if(NOT "${status}" STREQUAL "${STATUS}")
  message(FATAL_ERROR "exit status '${status}', expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()

if(NOT STATUS EQUAL 0)
  if(NOT err MATCHES "^vadav-talvo: [^\n]+\n" OR NOT err MATCHES "[Uu]sage: vadav-talvo")
    message(FATAL_ERROR "expected a line saying why and the usage on stderr, got: '${err}'")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "expected nothing on stdout, got: '${out}'")
  endif()
  return()
endif()

string(REGEX REPLACE "\n$" "" trimmed "${out}")
string(REPLACE "\n" ";" lines "${trimmed}")
list(LENGTH lines lineCount)
list(GET lines -1 lastLine)
if(DEFINED LAST_LINE AND NOT lastLine STREQUAL LAST_LINE)
  message(FATAL_ERROR "last line '${lastLine}', expected '${LAST_LINE}'\nstdout: ${out}")
endif()
if(DEFINED LINES AND NOT lineCount EQUAL LINES)
  message(FATAL_ERROR "${lineCount} lines, expected ${LINES}\nstdout: ${out}")
endif()
