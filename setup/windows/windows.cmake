# The installer on Windows: the host on the Windows API (setup_windows). Built without its
# windows here, `setup.exe` is the unattended installer of every system (setup_console).
add_library(setup_windows STATIC
  ${CMAKE_CURRENT_LIST_DIR}/wide_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_host.cpp
)
target_link_libraries(setup_windows PUBLIC setup_model ole32 uuid shell32 lz32 advapi32 PRIVATE zephron_warnings)

add_executable(setup ${CMAKE_CURRENT_LIST_DIR}/console_main.cpp)
# wmain: the command line arrives in UTF-16, whatever the ANSI code page.
target_link_options(setup PRIVATE -municode)
target_link_libraries(setup PRIVATE setup_console setup_windows zephron_warnings)
