# The windows of the personal records part: 個人成績 and リスタート設定 on Qt 6 Widgets.
if(ZEPHRON_UI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(zephron_records_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/kojin_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/restart_window.cpp
  )
  set_target_properties(zephron_records_ui PROPERTIES AUTOMOC ON)
  # The window helpers (twips, placement) are header-only and live with the main window.
  target_include_directories(zephron_records_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR}
                             PRIVATE ${PROJECT_SOURCE_DIR}/game/ui)
  # Shared with the version window (game/ui); whichever part is configured first declares it.
  set(ZEPHRON_MAKER_MAIL "zephron@example.org" CACHE STRING "Maker's mail address")
  target_compile_definitions(zephron_records_ui PRIVATE ZEPHRON_MAKER_MAIL="${ZEPHRON_MAKER_MAIL}")
  target_link_libraries(zephron_records_ui PUBLIC zephron_records Qt6::Widgets PRIVATE zephron_warnings)
endif()
