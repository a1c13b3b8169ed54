# Runs of ddhost that no deadline holds, as they would stand in a test's script, beside runs the
# check lets be: the check that every test runs ddhost through its runner reads this file.
execute_process(COMMAND ${DDHOST} info OUTPUT_VARIABLE out)
execute_process(COMMAND ${DDHOST} run METHOD_reset_parameter1
                INPUT_FILE answers
                RESULT_VARIABLE rc)
foreach(program ${BIN}/consumer ${BIN}/ddhost)
  execute_process(COMMAND ${program} RESULT_VARIABLE rc)
endforeach()
# execute_process(COMMAND ${DDHOST} info)
execute_process(COMMAND ${DDHOST} info TIMEOUT 60 OUTPUT_VARIABLE out)
execute_process(COMMAND nm -D ${FILE} OUTPUT_VARIABLE out)
execute_process(COMMAND ${program}
                TIMEOUT 60
                RESULT_VARIABLE rc)
