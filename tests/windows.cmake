# The test programs of the Windows build (make windows / make test-windows). They are Windows
# programs run under Wine: add_test() starts each through CMAKE_CROSSCOMPILING_EMULATOR. Each
# program is one CTest test (listing the cases would start Wine once per case while building).

# GoogleTest from the sources Debian ships, built by the cross compiler.
set(ZEPHRON_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
# The suites use GoogleTest alone: gmock is not built.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZEPHRON_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

function(zephron_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE gtest gtest_main zephron_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# The installer's Windows host, with a component that registers itself.
add_library(setup_test_component MODULE setup/test_component.cpp)
zephron_test(setup_windows_tests windows/windows_host_test.cpp)
target_link_libraries(setup_windows_tests PRIVATE setup_console setup_windows ole32 uuid)
target_include_directories(setup_windows_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(setup_windows_tests PRIVATE SETUP_TEST_COMPONENT="$<TARGET_FILE:setup_test_component>"
                           SETUP_PROGRAM="$<TARGET_FILE:setup>")
add_dependencies(setup_windows_tests setup_test_component setup)

# The same data files as the Linux programs write (needs the Linux build: ZEPHRON_LINUX_BUILD,
# which `make test-windows` sets).
add_executable(file_formats_probe windows/file_formats_probe.cpp)
target_link_libraries(file_formats_probe PRIVATE zephron_players zephron_pennant zephron_sim zephron_warnings)
set(ZEPHRON_LINUX_BUILD "" CACHE PATH "The Linux build whose programs the Windows ones are compared with")
if(ZEPHRON_LINUX_BUILD)
  add_test(NAME same_files_as_linux
           COMMAND ${CMAKE_COMMAND} -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR} -DWIN_DIR=${CMAKE_BINARY_DIR}
                   -DLINUX_DIR=${ZEPHRON_LINUX_BUILD} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/same-files
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/windows/same_files.cmake)
endif()

zephron_test(network_tests
  network/address_test.cpp
  network/message_test.cpp
  network/opponent_file_test.cpp
  network/match_rules_test.cpp
  network/match_session_test.cpp
)
target_link_libraries(network_tests PRIVATE zephron_network zephron_test_support)

zephron_test(setup_model_tests setup/profile_file_test.cpp)
target_link_libraries(setup_model_tests PRIVATE setup_model)
