# The folders' order, held against the code: every include of a header of
# another folder must follow a declared edge, downwards, and below the front
# ends nothing prints, reads input or exits (the platform layer excepted: it
# is where the front ends' input and output are done).
#
#   cmake -DSOURCE_DIR=<tree holding src/> -P check_layers.cmake
#
# Fails with one line per offence.
cmake_minimum_required(VERSION 3.20)

# The folders each folder may include, lowest first. Keep in step with
# VADAV_TALVO_LAYERS in the top CMakeLists.txt and the README.
set(uses_platform "")
set(uses_state platform)
set(uses_rules platform state)
set(uses_movegen platform state rules)
set(uses_eval platform state rules)
set(uses_hash platform state)
set(uses_book platform state rules movegen eval hash)
set(uses_search platform state rules movegen eval hash)
set(uses_session platform state rules movegen eval hash book search)
set(uses_uci platform state rules movegen eval hash book search session)
set(uses_xboard platform state rules movegen eval hash book search session)
set(uses_console platform state rules movegen eval hash book search session)
set(uses_app platform state rules movegen eval hash book search session uci xboard console)
set(folders platform state rules movegen eval hash book search session uci xboard console app)
# The folders that speak to a person or a client: they alone may print.
set(front_ends session uci xboard console app)

# Calls that print, read input or end the program. snprintf writes into a buffer.
set(io_pattern "(^|[^a-z_])(printf|fprintf|puts|fputs|putchar|fwrite|scanf|getchar|fgets|exit|_exit|abort)[ \t]*\\(|std::(cout|cerr|clog|cin)")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR")
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(offences 0)
foreach(file ${files})
  string(REGEX MATCH "^[a-z_]+" folder "${file}")
  if(NOT folder IN_LIST folders)
    message(SEND_ERROR "src/${file}: folder '${folder}' has no place in the order")
    math(EXPR offences "${offences} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/")
      set(target ${CMAKE_MATCH_1})
      if(NOT target STREQUAL folder AND NOT target IN_LIST uses_${folder})
        message(SEND_ERROR "src/${file}:${number}: ${folder} includes ${target}, which it may not use")
        math(EXPR offences "${offences} + 1")
      endif()
    elseif(NOT folder IN_LIST front_ends AND NOT folder STREQUAL "platform" AND line MATCHES "${io_pattern}")
      message(SEND_ERROR "src/${file}:${number}: ${folder} prints, reads input or exits: ${line}")
      math(EXPR offences "${offences} + 1")
    endif()
  endforeach()
endforeach()
if(offences GREATER 0)
  message(FATAL_ERROR "${offences} offence(s) against the folders' order")
endif()
message(STATUS "folders in order: ${folders}")
