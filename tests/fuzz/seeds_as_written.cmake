# The method run's seeds stand in the target's byte format as it is: tests whose runs the corpus
# holds write them again, and each must be the bytes the corpus holds (tests/fuzz/write_seeds.sh
# writes the corpus anew where the format or the runs changed).
# cmake -DTESTS=items_tests -DFILTER=gtest-filter -DSEEDS=n -DCORPUS=folder -DWORK=folder -P seeds_as_written.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DD_METHOD_SEEDS=${WORK} ${TESTS} --gtest_filter=${FILTER}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "the tests that write the seeds failed:\n${output}")
endif()
file(GLOB written RELATIVE ${WORK} ${WORK}/*)
set(compared 0)
foreach(seed IN LISTS written)
  if(EXISTS ${CORPUS}/${seed})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${seed} ${CORPUS}/${seed} RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "the seed ${seed} is written otherwise now: tests/fuzz/write_seeds.sh writes the corpus anew")
    endif()
    math(EXPR compared "${compared} + 1")
  endif()
endforeach()
if(compared LESS SEEDS)
  message(FATAL_ERROR "${compared} of the ${SEEDS} seeds these tests write stand in the corpus: choose others")
endif()
