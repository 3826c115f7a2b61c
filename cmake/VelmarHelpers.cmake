# Sources are picked up per folder so that a new file needs no edit of a shared list. Moc runs
# again when a folder gains or loses a file: the folder's list is kept in the build folder and a
# change of it drops the target's autogen timestamp (ninja cannot see new headers by itself).
function(velmar_add_folder_sources target folder)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
        "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    target_sources(${target} PRIVATE ${_sources})
    velmar_autogen_follows(${target} "${folder}" "${_sources}")
endfunction()

function(velmar_autogen_follows target folder sources)
    list(SORT sources)
    string(REPLACE ";" "\n" _content "${sources}")
    string(MAKE_C_IDENTIFIER "${folder}" _name)
    set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_${_name}_sources.txt")
    set(_old "")
    if(EXISTS "${_list}")
        file(READ "${_list}" _old)
    endif()
    if(NOT _old STREQUAL _content)
        file(WRITE "${_list}" "${_content}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    endif()
endfunction()

function(velmar_precompile target)
    target_precompile_headers(${target} PRIVATE
        <QString> <QStringList> <QByteArray> <QList> <QHash> <QVariant>
        <memory> <vector> <string> <functional> <optional>)
endfunction()

# One test executable per folder under tests/; each test case becomes a ctest entry.
function(velmar_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    add_executable(tests_${name} ${_sources})
    velmar_autogen_follows(tests_${name} tests "${_sources}")
    target_link_libraries(tests_${name} PRIVATE velmar_testsupport ${ARG_LIBRARIES})
    # Case tables name only the fields a case sets; the rest keep their defaults.
    target_compile_options(tests_${name} PRIVATE -Wno-missing-field-initializers)
    velmar_precompile(tests_${name})
    target_precompile_headers(tests_${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
        "${PROJECT_SOURCE_DIR}/tests/support/qtprinters.h")
    gtest_discover_tests(tests_${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VELMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        TEST_PREFIX "${name}.")
endfunction()
