# Reading a ddhost script costs as many instructions per device key at LARGE keys as at SMALL, give
# or take half: cachegrind counts them over the whole of `script_reading`, whose start and writing
# of the script grow no faster than the keys. Prints the counts; fails where the reading grows
# faster than its keys. A valgrind that cannot read the program's debug information says
# "skipped: ..." with its reason and counts nothing: its count would say nothing of the reading.
#   cmake -DPROGRAM=<script_reading> -DSMALL=N -DLARGE=M [-DREADING=<option>] -DWORK=<folder>
#         [-DVALGRIND=<valgrind>] -P linear_reading.cmake
if(NOT VALGRIND)
  find_program(VALGRIND valgrind)
endif()
if(NOT VALGRIND)
  message(FATAL_ERROR "no valgrind to count the instructions with (setup.sh installs it)")
endif()
foreach(size IN ITEMS SMALL LARGE)
  set(keys ${${size}})
  set(counts ${WORK}/reading-${keys}${READING}.out)
  # A reading that does not end is killed, and fails the test.
  execute_process(COMMAND ${VALGRIND} --tool=cachegrind --cache-sim=no --cachegrind-out-file=${counts} ${PROGRAM} ${keys}
                          ${READING}
                  TIMEOUT 120 RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 AND err MATCHES "(unhandled dwarf[^\n]*|debuginfo reader[^\n]*)")
    message(STATUS "skipped: valgrind cannot read ${PROGRAM}: ${CMAKE_MATCH_1}")
    return()
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "reading ${keys} keys failed:\n${err}")
  endif()
  file(STRINGS ${counts} summary REGEX "^summary: [0-9]+$")
  file(REMOVE ${counts})
  if(NOT summary MATCHES "^summary: ([0-9]+)$")
    message(FATAL_ERROR "cachegrind counted nothing for ${keys} keys")
  endif()
  math(EXPR perKey_${size} "${CMAKE_MATCH_1} / ${keys}")
endforeach()
math(EXPR percent "100 * ${perKey_LARGE} / ${perKey_SMALL}")
message(STATUS "instructions per key: ${perKey_SMALL} at ${SMALL} keys, ${perKey_LARGE} at ${LARGE} (${percent}%)")
if(percent GREATER 150)
  message(FATAL_ERROR "the reading grows faster than its keys: ${percent}% the instructions per key at ${LARGE} keys")
endif()
