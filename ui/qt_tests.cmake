# Each test function of a QtTest program as its own ctest entry, named
# "program.function", so that a failure names the case that failed.
#
# Included, it defines hydrolark_add_qt_tests(target [ENVIRONMENT vars...]).
# The functions are listed after every build of the program, by running it
# with -functions (a step after the link, as GoogleTest's discovery does),
# into a file that ctest reads through the folder's TEST_INCLUDE_FILES.
# Each entry runs "program function", all rows of a data-driven function
# together. The entries of one program never run at the same time: they
# share the program's stored test settings, as its functions did when the
# program was one entry.
#
# Run as a script (cmake -P) it is that listing step.

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${TEST_ENVIRONMENT}
            ${TEST_EXECUTABLE} -functions
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_TARGET} -functions failed (${result}):\n${errors}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(count 0)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
      set(name "${TEST_TARGET}.${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[${CMAKE_MATCH_1}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES\n"
        "  ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]\n"
        "  RESOURCE_LOCK [==[${TEST_TARGET}]==])\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${TEST_TARGET} -functions listed no test function:\n${listing}")
  endif()
  file(WRITE "${CTEST_FILE}" "${content}")
  return()
endif()

set(HYDROLARK_QT_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(hydrolark_add_qt_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  set(environment QT_QPA_PLATFORM=offscreen ${arg_ENVIRONMENT})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(tests_file ${base}_tests.cmake)
  set(include_file ${base}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D "TEST_TARGET=${target}"
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_ENVIRONMENT=${environment}"
            -D "CTEST_FILE=${tests_file}"
            -P ${HYDROLARK_QT_TESTS_SCRIPT}
    VERBATIM)
  # Before the first build there is no list yet: one entry that fails and
  # says so.
  file(WRITE ${include_file}
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
