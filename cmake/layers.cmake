# The layers of src/ as targets. Each compiles against an include root of its own, a folder of links
# to just the folders of src/ it may include, so an #include against the layers does not compile:
#   platform                      platform/
#   a game subsystem (core, ...)  platform/, core/ and its own folder
#   backends (each library)       platform/, backends/
#   driver                        platform/, driver/
#   app, tests, tools             all of src/ (corv_source_tree)
# tests/architecture/include_layers_test.cpp states the same rules for the whole tree.

# Sets `target`'s include root to a folder of links to `folders` of src/.
function(corv_layer_root target)
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder ${ARGN})
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${root}")
endfunction()

# The folders of src/ that are game subsystems, core first.
function(corv_game_subsystems out)
  file(GLOB entries RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/*")
  set(folders core)
  foreach(entry ${entries})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${entry}" AND NOT entry MATCHES "^(platform|backends|app|driver|core)$")
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# What compiles against the whole tree.
add_library(corv_source_tree INTERFACE)
target_include_directories(corv_source_tree INTERFACE "${CMAKE_SOURCE_DIR}/src")
