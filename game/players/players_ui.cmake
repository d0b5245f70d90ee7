# The windows of the players and rankings part (Qt 6 Widgets). They render the models of
# zephron_players and forward input to them.
if(ZEPHRON_UI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(zephron_players_ui STATIC
    file_dialog_window.cpp
    ranking_window.cpp
    rankin_window.cpp
    data_window.cpp
    player_window.cpp
    player_select_window.cpp
    file_set_window.cpp
    file_merge_window.cpp
  )
  set_target_properties(zephron_players_ui PROPERTIES AUTOMOC ON)
  target_include_directories(zephron_players_ui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(zephron_players_ui PUBLIC zephron_players Qt6::Widgets PRIVATE zephron_warnings)
endif()
