# A folder's test list (copied as CTestTestfile.cmake) with tests that have a time limit (of a whole
# number of seconds, of a fraction) and two that have none, one of them given a limit of 0 (ctest's
# default, which is none): what time_limits.cmake refuses.
add_test(timed "true")
set_tests_properties(timed PROPERTIES TIMEOUT 5)
add_test(untimed "true")
add_test(timed_in_part "true")
set_tests_properties(timed_in_part PROPERTIES TIMEOUT 0.5)
add_test(zero "true")
set_tests_properties(zero PROPERTIES TIMEOUT 0)
