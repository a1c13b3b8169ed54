# Fails when the file has a thread-local storage segment; a file whose program headers readelf does
# not list (no loadable segment) fails too.
execute_process(COMMAND readelf -lW ${FILE} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${FILE}")
endif()
if(NOT out MATCHES "\n +LOAD ")
  message(FATAL_ERROR "${FILE} shows no loadable segment:\n${out}")
endif()
if(out MATCHES "\n +TLS ")
  message(FATAL_ERROR "${FILE} keeps thread-local storage:\n${out}")
endif()
message(STATUS "no thread-local storage")
