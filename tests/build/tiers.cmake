# Every test that ctest lists in BUILD has exactly one label, one of the tiers TIERS names (a list
# joined by commas), so that each tier runs alone and together they run every test.
#   cmake -DBUILD=<a folder ctest reads> -DTIERS=unit,method,... -P tiers.cmake
# Prints those without one and fails when there is any.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/test_list.cmake)
string(REPLACE "," "|" tiers "${TIERS}")
# LABELS holds one label, and it is a tier.
dd_check_every_test("\"name\" : \"LABELS\",[ \t\r\n]*\"value\" :[ \t\r\n]*\\[[ \t\r\n]*\"(${tiers})\"[ \t\r\n]*\\]"
                    "in one tier" "not in one tier" "not in one tier")
