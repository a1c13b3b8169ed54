# The tests that ctest lists in BUILD, as ctest's JSON (`out`) and their number (`count`), for the
# checks that every test has something; none at all is a failure of its own.
function(dd_read_test_list out count)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1 --test-dir ${BUILD}
                  TIMEOUT 60 OUTPUT_VARIABLE json RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest cannot list the tests of ${BUILD}")
  endif()
  string(JSON n LENGTH "${json}" tests)
  if(n EQUAL 0)
    message(FATAL_ERROR "no tests in ${BUILD}")
  endif()
  set(${out} "${json}" PARENT_SCOPE)
  set(${count} ${n} PARENT_SCOPE)
endfunction()
