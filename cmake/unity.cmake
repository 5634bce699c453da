# Unity builds of the engine and the game (CORV_UNITY): the optimised and instrumented builds compile
# sources in batches, so that the heavy headers (the JSON library, the standard library) are parsed once
# a batch rather than once a file. A file whose file-local names clash with another's compiles on its own.
option(CORV_UNITY "Compile the engine and game sources in batches" OFF)
set(CORV_UNITY_ON_THEIR_OWN
  src/driver/state_reader.cpp
  src/puzzles/backup_Swap_Puzzle1.cpp
  src/puzzles/backup_empty1.cpp
  src/puzzles/backup_swap_empty1.cpp
  src/puzzles/count_puzzle.cpp
  src/puzzles/move_puzzle1.cpp
  src/puzzles/rot_puzzle.cpp)
if(CORV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 12)
  foreach(source ${CORV_UNITY_ON_THEIR_OWN})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endif()
