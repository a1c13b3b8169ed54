# Every test that ctest lists in BUILD has a time limit (a positive TIMEOUT: ctest runs a test whose
# TIMEOUT is 0 on its default, which is none).
#   cmake -DBUILD=<a folder ctest reads> -P time_limits.cmake
# Prints those without one and fails when there is any.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_list.cmake)
dd_read_test_list(out count)
# A test names each of its properties once; a positive limit has a digit other than 0 before any
# exponent.
set(limit "\"name\" : \"TIMEOUT\",[ \t\r\n]*\"value\" : 0*([1-9][0-9]*|\\.0*[1-9])")
string(REGEX MATCHALL "${limit}" limited "${out}")
list(LENGTH limited timed)
if(timed EQUAL count)
  message(STATUS "${count} tests, each with a time limit")
  return()
endif()
# Only where some lack one: each test read apart costs a reading of the whole list.
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON test GET "${out}" tests ${i})
  if(NOT test MATCHES "${limit}")
    string(JSON name GET "${test}" name)
    message(NOTICE "no time limit: ${name}")
  endif()
endforeach()
math(EXPR untimed "${count} - ${timed}")
message(FATAL_ERROR "tests without a time limit: ${untimed} of ${count}")
