# A folder's test list (copied as CTestTestfile.cmake) with two tests, one without a time limit:
# what time_limits.cmake refuses.
add_test(timed "true")
set_tests_properties(timed PROPERTIES TIMEOUT 5)
add_test(untimed "true")
