# Plays games at every level with zpsim and checks every saved game with zpcheck.
# -DZPSIM=... -DZPCHECK=... -DOUT=<folder> [-DRUNNER=<what starts the programs, such as wine>]
file(REMOVE_RECURSE ${OUT})
foreach(level RANGE 1 10)
  execute_process(COMMAND ${RUNNER} ${ZPSIM} --level ${level} --games 30 --seed ${level} --out ${OUT}/level-${level}
                  RESULT_VARIABLE played OUTPUT_VARIABLE lines)
  if(NOT played EQUAL 0)
    message(FATAL_ERROR "zpsim failed at level ${level}: ${played}")
  endif()
  file(GLOB games ${OUT}/level-${level}/*.rpy)
  list(LENGTH games count)
  if(NOT count EQUAL 30)
    message(FATAL_ERROR "level ${level}: expected 30 saved games, found ${count}")
  endif()
  execute_process(COMMAND ${RUNNER} ${ZPCHECK} ${games} RESULT_VARIABLE checked OUTPUT_VARIABLE report)
  if(NOT checked EQUAL 0)
    message(FATAL_ERROR "zpcheck rejected a game of level ${level}:\n${report}")
  endif()
endforeach()
