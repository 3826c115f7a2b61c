# Run by ctest (see VelmarTestSuites.cmake): lists the suites of VELMAR_SUITES_EXECUTABLE and
# writes one add_test per suite into VELMAR_SUITES_OUTPUT.
execute_process(
    COMMAND "${VELMAR_SUITES_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}"
    TIMEOUT 120
    RESULT_VARIABLE _result
    OUTPUT_VARIABLE _output
    ERROR_VARIABLE _errors)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${VELMAR_SUITES_EXECUTABLE} --gtest_list_tests failed (${_result}):\n"
        "${_output}\n${_errors}")
endif()

set(_content "")
# A suite's line stands at the start of its line and ends in "."; its cases follow indented.
# Suites of parameters and of types keep their instantiation's name ("EveryCad/UserRoadTest").
string(REGEX MATCHALL "(^|\n)[^ \n][^\n]*" _suites "${_output}")
foreach(_line IN LISTS _suites)
    string(STRIP "${_line}" _line)
    string(REGEX REPLACE " *#.*$" "" _line "${_line}")
    if(NOT _line MATCHES "^(.+)\\.$")
        continue()
    endif()
    set(_suite "${CMAKE_MATCH_1}")
    if(_suite MATCHES "(^|/)DISABLED_")
        continue()
    endif()
    set(_name "${VELMAR_SUITES_PREFIX}.${_suite}")
    string(APPEND _content
        "add_test([==[${_name}]==] [==[${VELMAR_SUITES_EXECUTABLE}]==] [==[--gtest_filter=${_suite}.*]==])\n"
        "set_tests_properties([==[${_name}]==] PROPERTIES"
        " ENVIRONMENT [==[${VELMAR_SUITES_ENVIRONMENT}]==] TIMEOUT 1500)\n")
endforeach()
file(WRITE "${VELMAR_SUITES_OUTPUT}" "${_content}")
