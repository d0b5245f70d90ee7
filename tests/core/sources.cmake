# The core's test sources, built for Linux (tests/CMakeLists.txt) and for Windows (tests/windows.cmake).
set(ZEPHRON_CORE_TEST_SOURCES
  core/pitch_tables_test.cpp
  core/pitch_draw_test.cpp
  core/trajectory_test.cpp
  core/judgment_test.cpp
  core/simulate_test.cpp
  core/replay_record_test.cpp
  core/sjis_test.cpp
)
