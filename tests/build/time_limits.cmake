# Every test that ctest lists in BUILD has a time limit (a positive TIMEOUT: ctest runs a test whose
# TIMEOUT is 0 on its default, which is none).
#   cmake -DBUILD=<a folder ctest reads> -P time_limits.cmake
# Prints those without one and fails when there is any.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_list.cmake)
# A positive limit has a digit other than 0 before any exponent.
dd_check_every_test("\"name\" : \"TIMEOUT\",[ \t\r\n]*\"value\" : 0*([1-9][0-9]*|\\.0*[1-9])"
                    "with a time limit" "no time limit" "without a time limit")
