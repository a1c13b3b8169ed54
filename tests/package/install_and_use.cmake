# Installs the build into a fresh prefix, then builds and runs a host project against it, and
# runs the installed ddhost.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()

# What the build's static libraries define at namespace scope in a namespace the installed headers
# open: none of them is installed, so the host project checks that no installed header declares it.
file(GLOB_RECURSE headers ${WORK}/prefix/include/*)
set(spaces)
foreach(header IN LISTS headers)
  file(STRINGS ${header} lines REGEX "^namespace [A-Za-z_][A-Za-z0-9_]* {")
  list(TRANSFORM lines REPLACE "^namespace ([A-Za-z0-9_]+) {.*" "\\1")
  list(APPEND spaces ${lines})
endforeach()
list(REMOVE_DUPLICATES spaces)
string(JOIN "|" spaces ${spaces})
file(GLOB_RECURSE archives ${BUILD}/*.a)
list(FILTER archives EXCLUDE REGEX "/CMakeFiles/")
set(names)
foreach(archive IN LISTS archives)
  execute_process(COMMAND nm -C -g --defined-only ${archive} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${archive}")
  endif()
  string(REGEX MATCHALL "(^|\n)[0-9a-f]+ [TDBR] (${spaces})::[A-Za-z0-9_:]+" found "${out}")
  list(TRANSFORM found REPLACE ".* " "")
  list(APPEND names ${found})
endforeach()
list(REMOVE_DUPLICATES names)

# The host project is built by the build's compiler, and a sanitized server wants a host sanitized alike.
set(flags -DCMAKE_CXX_COMPILER=${COMPILER})
if(SANITIZE_COMPILE)
  list(APPEND flags "-DCMAKE_CXX_FLAGS=${SANITIZE_COMPILE}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_LINK}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G Ninja -DCMAKE_PREFIX_PATH=${WORK}/prefix
                        "-DUNINSTALLED_NAMES=${names}" ${flags}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host project does not configure against the package:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host project does not build against the package:\n${out}")
endif()
foreach(program ${WORK}/build/consumer ${WORK}/prefix/bin/ddhost)
  if(program MATCHES "ddhost$")
    set(args info)
  else()
    set(args)
  endif()
  # A program that does not end is killed, and fails the test.
  execute_process(COMMAND ${program} ${args} TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "Kappel Rev 0801")
    message(FATAL_ERROR "${program} ${args}: ${rc}\n${out}${err}")
  endif()
endforeach()

# The installed ddhost runs from the device image installed beside it: the request that needs the
# image's values goes out.
file(WRITE ${WORK}/answers "\n\n")
execute_process(COMMAND ${WORK}/prefix/bin/ddhost run METHOD_reset_parameter1 INPUT_FILE ${WORK}/answers
                TIMEOUT 60 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\nsend 204 \\[min_max_tracking_code_1=1\\] -> 0\n")
  message(FATAL_ERROR "the installed ddhost does not run from its device image: ${rc}\n${out}${err}")
endif()
