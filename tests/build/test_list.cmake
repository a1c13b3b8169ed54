# Every test that ctest lists in BUILD has what `rule` matches in its entry of ctest's JSON (a test
# names each of its properties once). Prints "EACH: NAME" for each test without it and fails with
# "tests LACKING: N of COUNT"; "COUNT tests, each HAVING" when every test has it. No test at all is
# a failure of its own.
function(dd_check_every_test rule having each lacking)
  execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --show-only=json-v1 --test-dir ${BUILD}
                  TIMEOUT 60 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ctest cannot list the tests of ${BUILD}")
  endif()
  string(JSON count LENGTH "${out}" tests)
  if(count EQUAL 0)
    message(FATAL_ERROR "no tests in ${BUILD}")
  endif()
  string(REGEX MATCHALL "${rule}" matched "${out}")
  list(LENGTH matched having_it)
  if(having_it EQUAL count)
    message(STATUS "${count} tests, each ${having}")
    return()
  endif()
  # Only where some lack it: each test read apart costs a reading of the whole list.
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON test GET "${out}" tests ${i})
    if(NOT test MATCHES "${rule}")
      string(JSON name GET "${test}" name)
      message(NOTICE "${each}: ${name}")
    endif()
  endforeach()
  math(EXPR without "${count} - ${having_it}")
  message(FATAL_ERROR "tests ${lacking}: ${without} of ${count}")
endfunction()
