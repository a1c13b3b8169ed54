# What the source scans share: each finding shown as it is ("file:line: what"), then a failure that
# counts them, when there is any.
function(dd_report_findings findings what)
  foreach(finding IN LISTS findings)
    message(NOTICE "${finding}")
  endforeach()
  list(LENGTH findings count)
  if(count GREATER 0)
    message(FATAL_ERROR "${what}: ${count}")
  endif()
endfunction()
