# tessaly_add_test_suites(<target> [LABELS ...] [ENVIRONMENT ...] [RESOURCE_LOCK ...] [TIMEOUT <seconds>])
# Registers one CTest test per GoogleTest suite of the executable, listed
# after each build. A suite runs in one process: loading a test executable
# and its hundred libraries costs more than most tests, and is paid once per
# suite instead of once per test. A single test runs with the executable's
# --gtest_filter.
set(TESSALY_LIST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/list_test_suites.cmake")

function(tessaly_add_test_suites target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT;RESOURCE_LOCK" ${ARGN})
  # Lists cross the command line joined by commas.
  string(REPLACE ";" "," labels "${ARG_LABELS}")
  string(REPLACE ";" "," environment "${ARG_ENVIRONMENT}")
  string(REPLACE ";" "," locks "${ARG_RESOURCE_LOCK}")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}"
            -D "EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "LABELS=${labels}"
            -D "ENVIRONMENT=${environment}"
            -D "RESOURCE_LOCK=${locks}"
            -D "TIMEOUT=${ARG_TIMEOUT}"
            -D "OUTPUT=${tests_file}"
            -P "${TESSALY_LIST_SUITES_SCRIPT}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
