# Personal records, their grades and the restart settings: plain C++ on the game core.
add_library(zephron_records STATIC
  ${CMAKE_CURRENT_LIST_DIR}/record_file_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/personal_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grades.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grades_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grades_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/restart_settings.cpp
)
target_include_directories(zephron_records PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# Names are trimmed as the player file trims them (TrimSpaces lives there).
target_link_libraries(zephron_records PUBLIC zephron_core zephron_players PRIVATE zephron_warnings)
