# A folder's test list (copied as CTestTestfile.cmake) with a test in a tier and three that
# tiers.cmake refuses: one without a label, one with a label that is no tier, one in two tiers.
add_test(tiered "true")
set_tests_properties(tiered PROPERTIES LABELS unit TIMEOUT 5)
add_test(unlabelled "true")
set_tests_properties(unlabelled PROPERTIES TIMEOUT 5)
add_test(elsewhere "true")
set_tests_properties(elsewhere PROPERTIES LABELS slow TIMEOUT 5)
add_test(twice "true")
set_tests_properties(twice PROPERTIES LABELS "unit;method" TIMEOUT 5)
