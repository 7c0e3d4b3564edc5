# Included by ctest before it runs anything (each test program's TEST_INCLUDE_FILES script sets
# the QV_* variables first): lists the program's tests once it is built, or built again, and adds
# one ctest test per test suite, whose tests then run in one process. A process of a program
# that links the whole client costs about a second to start and to check for leaks at its end,
# which, paid for each test, was half the time of the tests.
#   QV_CMAKE     cmake, which ctest does not name to these scripts
#   QV_NAME      the program's target name, the prefix of each test's name
#   QV_EXE       the program
#   QV_EMULATOR  what runs it (an own X server), or empty
#   QV_LIST      the file the tests are written to
#   QV_SETTINGS  the file that sets these (written again when the program's settings change)
#   QV_ISOLATED  true to add each test on its own instead (qv_test's ISOLATED)
#   QV_WORKDIR, QV_TIMEOUT (per test of a suite), QV_LOCK (or empty), QV_SERIAL_COST, QV_ENV,
#   QV_LABELS    as qv_test gives them
# A skipped test leaves its suite passed; its "[  SKIPPED ]" line is in the suite's output.

# Appends to text a test named name that runs the tests filter matches, count of them.
macro(qv_add_ctest name filter count)
  # The limit is the single test's guard against a hang, and two minutes more for each other
  # test; larger suites start first so that none is left running alone at the end.
  math(EXPR timeout "${QV_TIMEOUT} + 120 * (${count} - 1)")
  if(timeout GREATER 3600)
    set(timeout 3600)
  endif()
  math(EXPR cost "${count} + ${QV_SERIAL_COST}")
  string(APPEND text
    "add_test([==[${name}]==] ${emulator} [==[${QV_EXE}]==] [==[--gtest_filter=${filter}]==]"
    " --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${QV_WORKDIR}]==]"
    " ENVIRONMENT [==[${QV_ENV}]==] LABELS [==[${QV_LABELS}]==] TIMEOUT ${timeout} COST ${cost}")
  if(QV_LOCK)
    string(APPEND text " RESOURCE_LOCK [==[${QV_LOCK}]==]")
  endif()
  string(APPEND text ")\n")
endmacro()

if(NOT EXISTS "${QV_LIST}" OR "${QV_EXE}" IS_NEWER_THAN "${QV_LIST}"
   OR "${QV_SETTINGS}" IS_NEWER_THAN "${QV_LIST}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${QV_LIST}")
  execute_process(
    COMMAND "${QV_CMAKE}" -E env QT_QPA_PLATFORM=offscreen "${QV_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${QV_WORKDIR}"
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${QV_EXE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
  endif()

  # Lines "Suite." (a parameterised one "Prefix/Suite.  # TypeParam = ...") start a suite, and
  # indented lines name its tests.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(tests_${suite} "")
    elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
      list(APPEND tests_${suite} "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()

  set(emulator "")
  if(QV_EMULATOR)
    set(emulator "[==[${QV_EMULATOR}]==]")
  endif()
  set(text "")
  foreach(suite IN LISTS suites)
    if(QV_ISOLATED)
      foreach(test IN LISTS tests_${suite})
        qv_add_ctest("${QV_NAME}:${test}" "${test}" 1)
      endforeach()
    else()
      list(LENGTH tests_${suite} count)
      qv_add_ctest("${QV_NAME}:${suite}" "${suite}.*" ${count})
    endif()
  endforeach()
  file(WRITE "${QV_LIST}" "${text}")
endif()
include("${QV_LIST}")
