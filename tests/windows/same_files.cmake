# The Windows programs (under Wine) and the Linux ones write the same replay, ranking and pennant
# files byte for byte, and read each other's files to the same report.
# -DWINE=... -DWIN_DIR=<Windows build> -DLINUX_DIR=<Linux build> -DOUT=<folder>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

# Runs a program in the folder `where` (the reports name the file as it was given).
function(run)
  if(NOT where)
    set(where ${OUT})
  endif()
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${where} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}${errors}")
  endif()
  # Windows programs end their lines in CR LF on the console; the words must be the same.
  string(REPLACE "\r\n" "\n" output "${output}")
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(same_bytes a b)
  file(READ ${a} left HEX)
  file(READ ${b} right HEX)
  if(NOT left STREQUAL right)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# Written by the game's models on each side.
run(${LINUX_DIR}/tests/file_formats_probe ${OUT}/linux-files)
run(${WINE} ${WIN_DIR}/tests/file_formats_probe.exe ${OUT}/windows-files)
foreach(name game.rpy ZEPHRON.RNK league.sav)
  same_bytes(${OUT}/linux-files/${name} ${OUT}/windows-files/${name})
endforeach()

# Games the simulator plays and saves, with the same seed.
run(${LINUX_DIR}/tools/zpsim/zpsim --level 7 --games 3 --seed 5 --out ${OUT}/linux-sim)
set(linux_scores "${output}")
run(${WINE} ${WIN_DIR}/tools/zpsim/zpsim.exe --level 7 --games 3 --seed 5 --out ${OUT}/windows-sim)
if(NOT output STREQUAL linux_scores)
  message(FATAL_ERROR "zpsim played other games on Windows:\n${output}\non Linux:\n${linux_scores}")
endif()
foreach(game 1 2 3)
  same_bytes(${OUT}/linux-sim/game-${game}.rpy ${OUT}/windows-sim/game-${game}.rpy)
endforeach()

# Each tool reads the files the other platform wrote to the same report.
foreach(entry "zpcheck|sim|game-1.rpy" "zprank|files|ZEPHRON.RNK" "zppennant|files|league.sav")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 tool)
  list(GET parts 1 kind)
  list(GET parts 2 name)
  set(where ${OUT}/windows-${kind})
  run(${LINUX_DIR}/tools/${tool}/${tool} ${name})
  set(linux_report "${output}")
  set(where ${OUT}/linux-${kind})
  run(${WINE} ${WIN_DIR}/tools/${tool}/${tool}.exe ${name})
  if(NOT output STREQUAL linux_report)
    message(FATAL_ERROR "${tool} reports differently on Windows:\n${output}\non Linux:\n${linux_report}")
  endif()
  if(linux_report STREQUAL "")
    message(FATAL_ERROR "${tool} reported nothing")
  endif()
endforeach()
