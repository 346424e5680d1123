# Read by ctest (through the include file talvor_add_gui_suites writes): one test per suite of a GUI
# test program, run as `PROGRAM --gtest_filter=SUITE.*` in one process. The list is read from the
# program once after each build and kept beside it.
# In: GUI_SUITES_PROGRAM, GUI_SUITES_WORKING_DIR, GUI_SUITES_CASE_TIMEOUT, GUI_SUITES_PROPERTIES (the
# properties' text, quoted) and GUI_SUITES_SETTINGS (the file that set them).

if(NOT EXISTS "${GUI_SUITES_PROGRAM}")
  get_filename_component(missing "${GUI_SUITES_PROGRAM}" NAME)
  add_test(${missing}_NOT_BUILT ${missing}_NOT_BUILT)
  return()
endif()

set(listed_suites "${GUI_SUITES_PROGRAM}_suites.cmake")
if(NOT EXISTS "${listed_suites}" OR NOT "${listed_suites}" IS_NEWER_THAN "${GUI_SUITES_PROGRAM}"
   OR NOT "${listed_suites}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${listed_suites}" IS_NEWER_THAN "${GUI_SUITES_SETTINGS}")
  execute_process(COMMAND "${GUI_SUITES_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${GUI_SUITES_WORKING_DIR}"
                  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "${GUI_SUITES_PROGRAM} --gtest_list_tests failed (${listed}):\n${listing}")
  endif()
  # "Suite." on a line of its own, then "  Case" per case; parameterised ones carry a "  # ..." note.
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*$" "" line "${line}")
    if(line MATCHES "^([^ #][^ ]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set("cases_${suite}" 0)
    elseif(line MATCHES "^  [^ ]+$" AND NOT suite STREQUAL "")
      math(EXPR "cases_${suite}" "${cases_${suite}} + 1")
    endif()
  endforeach()
  if(suites STREQUAL "")
    message(FATAL_ERROR "${GUI_SUITES_PROGRAM} lists no tests:\n${listing}")
  endif()
  set(script "")
  foreach(suite IN LISTS suites)
    # Each case keeps the time it had as a test of its own.
    math(EXPR timeout "${GUI_SUITES_CASE_TIMEOUT} * ${cases_${suite}}")
    string(APPEND script
           "add_test([==[${suite}]==] [==[${GUI_SUITES_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${GUI_SUITES_WORKING_DIR}]==] "
           "TIMEOUT ${timeout} ${GUI_SUITES_PROPERTIES})\n")
  endforeach()
  file(WRITE "${listed_suites}" "${script}")
endif()
include("${listed_suites}")
