# Sources are picked up per folder so that a new file needs no edit of a shared list. Moc runs
# again when a folder gains or loses a file: the folder's list is kept in the build folder and a
# change of it drops the target's autogen timestamp (ninja cannot see new headers by itself).
function(velmar_add_folder_sources target folder)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/${folder}/*.cpp"
        "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    target_sources(${target} PRIVATE ${_sources})
    velmar_autogen_follows(${target} "${folder}" "${_sources}")
    velmar_unity_groups(${target} "${_sources}")
endfunction()

# Unity builds: each target compiles its sources in batches of about VELMAR_UNITY_BATCH files,
# one translation unit a batch, so the Qt and test headers are parsed once a batch, not once a
# file. A file joins a batch of its own folder chosen by a hash of its name, so a new file
# changes one batch only and the rest stay in the compiler cache.
# Every .cpp must compile beside any other of its folder: give helpers in anonymous namespaces
# and file-local statics names of their own (or put them in a namespace named for the file),
# keep "using namespace" out of file scope, and #undef what a file #defines. The test
# "unity.names" finds two files of a folder defining one name for themselves (and a file's name
# that a header of its batch declares); scripts/unitycheck.sh builds with every folder in one
# batch, the whole check.
set(VELMAR_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (0: no unity build)")
set(VELMAR_UNITY_FOLDERS "${CMAKE_BINARY_DIR}/unity-folders.txt")
file(WRITE "${VELMAR_UNITY_FOLDERS}" "")
function(velmar_unity_groups target sources)
    set(_dirs "")
    foreach(src ${sources})
        if(src MATCHES "\\.cpp$")
            get_filename_component(_dir "${src}" DIRECTORY)
            file(RELATIVE_PATH _dir "${PROJECT_SOURCE_DIR}" "${_dir}")
            string(MAKE_C_IDENTIFIER "${_dir}" _key)
            list(APPEND _dirs ${_key})
            list(APPEND _files_${_key} "${src}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _dirs)
    # One line a folder, its files separated by ";", for unity.names.
    foreach(_key ${_dirs})
        file(APPEND "${VELMAR_UNITY_FOLDERS}" "${_files_${_key}}\n")
    endforeach()
    if(NOT VELMAR_UNITY_BATCH)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    foreach(_key ${_dirs})
        list(LENGTH _files_${_key} _count)
        math(EXPR _batches "(${_count} + ${VELMAR_UNITY_BATCH} - 1) / ${VELMAR_UNITY_BATCH}")
        foreach(src ${_files_${_key}})
            get_filename_component(_name "${src}" NAME)
            string(MD5 _hash "${_name}")
            string(SUBSTRING "${_hash}" 0 6 _hash)
            math(EXPR _batch "0x${_hash} % ${_batches}")
            set_source_files_properties("${src}" PROPERTIES UNITY_GROUP "${_key}_${_batch}")
        endforeach()
    endforeach()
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

# Test code is glue around the library it tests: it compiles without optimisation, which takes
# about half the time the suites took at -O2, while the library keeps its own flags. The support
# library, the shared fixtures and every suite compile with the same flags, so that they all use
# one precompiled header, made once by the support library.
function(velmar_test_code target)
    target_compile_options(${target} PRIVATE -O0
        # Case tables name only the fields a case sets; the rest keep their defaults.
        -Wno-missing-field-initializers
        # Qt Test names each target's folders in macros that no test here reads; differing from
        # suite to suite, they would keep the suites from sharing the precompiled header.
        -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

function(velmar_test_precompile target)
    velmar_test_code(${target})
    velmar_precompile(${target})
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
        "${PROJECT_SOURCE_DIR}/tests/support/qtprinters.h")
endfunction()

# One test executable per folder under tests/; each of its suites becomes a ctest entry. The
# fixtures several suites share (VELMAR_SHARED_TEST_FIXTURES) are compiled once, into
# velmar_testfixtures, and left out of their own folder's suite.
function(velmar_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(REMOVE_ITEM _sources ${VELMAR_SHARED_TEST_FIXTURES})
    add_executable(tests_${name} ${_sources})
    velmar_autogen_follows(tests_${name} tests "${_sources}")
    velmar_unity_groups(tests_${name} "${_sources}")
    target_link_libraries(tests_${name} PRIVATE velmar_testsupport ${ARG_LIBRARIES})
    velmar_test_code(tests_${name})
    target_precompile_headers(tests_${name} REUSE_FROM velmar_testsupport)
    velmar_discover_test_suites(tests_${name} ${name}
        "QT_QPA_PLATFORM=offscreen;VELMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
