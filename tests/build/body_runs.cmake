# Under items/ the body's run (BodyRun&) stands only where a body takes it: as the one parameter of
# a lambda given to a Method, or of a function that Body<&NAME> names and nothing calls. A body's
# frame may end it by returning (ProcessAbortEnds); a helper over the run that did so would return
# to the body that called it, which would go on. So ProcessAbortEnds stands only in a body's own
# frame: within the body's braces, only a brace that opens a statement (after a statement's end, a
# label, else, do, try, or the head of if, for, while, switch or catch) is still that frame. Any
# other brace is not, whatever stands before it: a lambda's, however its captures, template
# parameters, specifiers and lines run, or a class's, returns to the body. Under items/methods/ no
# parameter's type is left to be deduced (a template's type parameter, a template lambda, auto):
# such a parameter could be the body's run, unnamed.
#   cmake -DSOURCE=<top of the tree> [-DEXTRA=<more files>] -P body_runs.cmake
# Prints each finding as "file:line: what" and fails when there is any, or when it finds no body.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/findings.cmake)
file(GLOB_RECURSE sources ${SOURCE}/items/*.h ${SOURCE}/items/*.cpp)
list(APPEND sources ${EXTRA})
set(findings)
set(bodies 0)
set(parameter "\\(BodyRun& [A-Za-z_][A-Za-z0-9_]*\\)")
foreach(path IN LISTS sources)
  file(READ ${path} text)
  file(RELATIVE_PATH shown ${SOURCE} ${path})
  set(methods OFF)
  if(shown MATCHES "^items/methods/" OR path IN_LIST EXTRA)
    set(methods ON)
  endif()
  if(NOT methods AND NOT text MATCHES "BodyRun|ProcessAbortEnds")
    continue()
  endif()
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  # Texts and characters hold no code: braces or brackets in them are none.
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)+'" "''" text "${text}")
  # Marked before the lines are split, as each may span lines: a lambda without captures; the
  # parenthesis of a statement's head, @(; attributes dropped; a parameter whose type is deduced
  # (auto, constrained or not); brackets as words, and the template parameters of a lambda after
  # its captures.
  string(REPLACE "[](" "@lambda(" text "${text}")
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])(if([ \t\n]+constexpr)?|for|while|switch|catch)([ \t\n]*)\\("
         "\\1\\2\\4@(" text "${text}")
  string(REGEX REPLACE "\\[\\[[^]\n]*\\]\\]" " " text "${text}")
  string(REGEX REPLACE "decltype[ \t\n]*\\([ \t\n]*auto[ \t\n]*\\)" "decltype_auto" text "${text}")
  string(REGEX REPLACE "(^|[^A-Za-z0-9_])auto([ \t\n]*(&&|&|\\*)?[ \t\n]*(\\.\\.\\.)?[ \t\n]*([A-Za-z_][A-Za-z0-9_]*)?[ \t\n]*[,)])"
         "\\1@deduced\\2" text "${text}")
  string(REPLACE "[" " @open " text "${text}")
  string(REPLACE "]" " @close " text "${text}")
  string(REGEX REPLACE "@close([ \t\n]*)<([ \t\n]*)(class|typename|[A-Za-z_][A-Za-z0-9_:]*[ \t\n]+[A-Za-z_.&*])"
         "@close\\1@template <\\2\\3" text "${text}")
  # The end of a statement kept as a word; then one list element a line, as in device_names.cmake.
  string(REPLACE ";" " @end " text "${text}")
  string(REPLACE "\n" " ;" lines "${text}")
  set(number 0)
  set(before "")   # the last line that holds anything
  set(braces file) # what each brace open opens: body, frame (a statement within a body's frame), other
  set(parens "")   # what each parenthesis open opens: head, other
  set(opening OFF) # the next brace opens a body
  set(after "")    # the last token, where a brace next to it opens a statement: statement (its end,
                   # a label, else, do, try, a brace of the frame), head (a head's parenthesis closed)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX MATCHALL "BodyRun" uses "${line}")
    list(LENGTH uses count)
    set(starts OFF)  # the line starts a body
    if(count EQUAL 1 AND line MATCHES "^(.*)@lambda${parameter}")
      # A method's body: the argument after its attributes.
      string(STRIP "${CMAKE_MATCH_1}" lead)
      string(STRIP "${before}" last)
      if(lead MATCHES ",$" OR (lead STREQUAL "" AND last MATCHES ",$"))
        math(EXPR bodies "${bodies} + 1")
        set(starts ON)
      else()
        list(APPEND findings "${shown}:${number}: a lambda over BodyRun& that no Method takes as its body")
      endif()
    elseif(count EQUAL 1 AND line MATCHES "void ([A-Za-z_][A-Za-z0-9_]*)${parameter}")
      set(name "${CMAKE_MATCH_1}")
      string(REGEX MATCHALL "[^A-Za-z0-9_]${name}\\(" calls "${text}")  # its definition among them
      list(LENGTH calls called)
      if(NOT text MATCHES "Body<&${name}[<>]")
        list(APPEND findings "${shown}:${number}: ${name} takes BodyRun& but no Body<&${name}> makes it a body")
      elseif(called GREATER 1)
        list(APPEND findings "${shown}:${number}: ${name}, a body, is called as a step")
      else()
        math(EXPR bodies "${bodies} + 1")
        set(starts ON)
      endif()
    elseif(count GREATER 0)
      list(APPEND findings "${shown}:${number}: BodyRun where no body takes it")
    endif()
    if(methods AND line MATCHES "template *<[^>]*(class|typename)|@template|@deduced")
      list(APPEND findings "${shown}:${number}: a parameter of a deduced type, which could be the body's run")
    endif()
    # Where each ProcessAbortEnds stands: what every brace before it opens, in the line's order.
    string(REGEX MATCHALL "@lambda${parameter}|void [A-Za-z_][A-Za-z0-9_]*${parameter}|@\\(|@[a-z]+|::|[(){}:]|[^ \t(){}:@]+|@"
           tokens "${line}")
    foreach(token IN LISTS tokens)
      set(was "${after}")
      set(after "")
      if(token STREQUAL "{")
        list(GET braces -1 around)
        if(opening)
          set(kind body)
        elseif(around MATCHES "^(body|frame)$" AND was MATCHES "^(statement|head)$")
          set(kind frame)
        else()
          set(kind other)
        endif()
        list(APPEND braces ${kind})
        set(opening OFF)
        if(NOT kind STREQUAL "other")
          set(after statement)
        endif()
      elseif(token STREQUAL "}" AND NOT braces STREQUAL "file")
        list(POP_BACK braces kind)
        if(kind STREQUAL "frame")
          set(after statement)
        endif()
      elseif(token STREQUAL "@(")
        list(APPEND parens head)
      elseif(token STREQUAL "(")
        list(APPEND parens other)
      elseif(token STREQUAL ")")
        if(parens)
          list(POP_BACK parens kind)
          if(kind STREQUAL "head")
            set(after head)
          endif()
        endif()
      elseif(token MATCHES "^(@end|:|else|do|try)$")
        set(after statement)
        if(token STREQUAL "@end")
          set(opening OFF)  # a declaration, or a lambda's call
        endif()
      elseif(token MATCHES "^(@lambda|void )")
        if(starts AND NOT braces MATCHES "body")
          set(opening ON)
        endif()
      elseif(token MATCHES "ProcessAbortEnds")
        list(GET braces -1 around)
        if(NOT around MATCHES "^(body|frame)$")
          list(APPEND findings "${shown}:${number}: ProcessAbortEnds outside a body's own frame")
        endif()
      endif()
    endforeach()
    if(NOT line MATCHES "^[ \t]*$")
      set(before "${line}")
    endif()
  endforeach()
endforeach()

dd_report_findings("${findings}" "the body's run outside a body's own frame")
if(bodies EQUAL 0)
  message(FATAL_ERROR "no body over BodyRun& found: nothing was checked")
endif()
message(STATUS "bodies over BodyRun&: ${bodies}")
