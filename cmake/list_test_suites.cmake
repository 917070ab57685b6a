# Writes OUTPUT: one add_test per GoogleTest suite of EXECUTABLE, running the
# suite's tests in one process. LABELS, ENVIRONMENT and RESOURCE_LOCK come
# comma-separated.
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

set(properties " WORKING_DIRECTORY [==[${WORKING_DIR}]==]")
foreach(name IN ITEMS LABELS ENVIRONMENT RESOURCE_LOCK)
  if(${name})
    string(REPLACE "," ";" value "${${name}}")
    string(APPEND properties " ${name} [==[${value}]==]")
  endif()
endforeach()
if(TIMEOUT)
  string(APPEND properties " TIMEOUT ${TIMEOUT}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column: "Suite." or "Prefix/Suite.  # TypeParam = ...".
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES${properties})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
