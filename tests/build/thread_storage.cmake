# Fails when the file has a thread-local storage segment.
execute_process(COMMAND readelf -lW ${FILE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${FILE}")
endif()
if(out MATCHES "\n +TLS ")
  message(FATAL_ERROR "${FILE} keeps thread-local storage:\n${out}")
endif()
