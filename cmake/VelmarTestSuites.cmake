# Each GoogleTest suite of a test program is one ctest entry ("<prefix>.<suite>", running
# "--gtest_filter=<suite>.*"), found when ctest starts, as gtest_discover_tests(PRE_TEST) finds
# single cases. A program starts its Qt application and its CAD settings once for a whole suite
# instead of once per case: starting a program costs about as much as most cases do.
set(_VELMAR_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/VelmarTestSuitesList.cmake")

function(velmar_discover_test_suites target prefix environment)
    set(_base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
    set(_include "${_base}_include.cmake")
    set(_tests "${_base}_suites.cmake")
    string(CONCAT _content
        "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
        "  if(NOT EXISTS \"${_tests}\" OR\n"
        "     NOT \"${_tests}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
        "     NOT \"${_tests}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
        "    set(VELMAR_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
        "    set(VELMAR_SUITES_PREFIX [==[${prefix}]==])\n"
        "    set(VELMAR_SUITES_ENVIRONMENT [==[${environment}]==])\n"
        "    set(VELMAR_SUITES_OUTPUT [==[${_tests}]==])\n"
        "    include([==[${_VELMAR_TEST_SUITES_SCRIPT}]==])\n"
        "  endif()\n"
        "  include(\"${_tests}\")\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${_include}" CONTENT "${_content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
