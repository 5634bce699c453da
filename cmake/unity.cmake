# Unity builds of the engine and the game (CORV_UNITY): the optimised and instrumented builds compile
# sources in batches, so that the heavy headers (the JSON library, the standard library) are parsed once
# a batch rather than once a file. A file whose file-local names clash with another's compiles on its own.
option(CORV_UNITY "Compile the engine and game sources in batches" OFF)
# 0: a target's sources in one batch (the way to find every clash of file-local names at once).
set(CORV_UNITY_BATCH 12 CACHE STRING "Sources a batch of a unity build")
set(CORV_UNITY_ON_THEIR_OWN
  src/driver/script_driver.cpp
  src/driver/state_reader.cpp
  src/exploration/Banner_Script.cpp
  src/exploration/Click_fun.cpp
  src/exploration/Menu_Script.cpp
  src/exploration/Title.cpp
  src/exploration/item_checks.cpp
  src/puzzles/Swap_Puzzle_No_crop.cpp
  src/puzzles/backup_Swap_Puzzle1.cpp
  src/puzzles/backup_empty1.cpp
  src/puzzles/backup_swap_empty1.cpp
  src/puzzles/count_puzzle.cpp
  src/puzzles/move_puzzle1.cpp
  src/puzzles/register_puzzles.cpp
  src/puzzles/rot_puzzle.cpp)
if(CORV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${CORV_UNITY_BATCH})
  foreach(source ${CORV_UNITY_ON_THEIR_OWN})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()
