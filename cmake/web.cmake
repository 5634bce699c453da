# The web build (Emscripten): the engine, the game and the web backend linked into corvanth.js and
# corvanth.wasm, with the content folder packed beside them, and our page copied next to them.
# The output folder, build/web/site, is what a static web server hosts.

# Headers of the host machine that the web build shares (header-only libraries).
set(CORV_HOST_INCLUDE "/usr/include" CACHE PATH "Folder holding the host's nlohmann/ headers")
set(CORV_WEB_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${CORV_WEB_INCLUDE}")
file(CREATE_LINK "${CORV_HOST_INCLUDE}/nlohmann" "${CORV_WEB_INCLUDE}/nlohmann" SYMBOLIC)

# Content errors are exceptions caught per handler: wasm exceptions, on in every unit and at link.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

add_library(corv_warnings INTERFACE)
target_compile_options(corv_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(CORV_WERROR)
  target_compile_options(corv_warnings INTERFACE -Werror)
endif()

file(GLOB_RECURSE CORV_PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp)
add_library(corv_platform STATIC ${CORV_PLATFORM_SOURCES})
target_include_directories(corv_platform PUBLIC src)
target_include_directories(corv_platform SYSTEM PUBLIC "${CORV_WEB_INCLUDE}")
target_link_libraries(corv_platform PRIVATE corv_warnings)

file(GLOB_RECURSE CORV_GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
list(FILTER CORV_GAME_SOURCES EXCLUDE REGEX "/src/(platform|backends|app|driver)/")
add_library(corv_game STATIC ${CORV_GAME_SOURCES})
target_link_libraries(corv_game PUBLIC corv_platform PRIVATE corv_warnings)
target_compile_definitions(corv_game PUBLIC CORV_VERSION="${PROJECT_VERSION}")

# The parts of the program that do not depend on a backend: the component list and the content scene.
file(GLOB_RECURSE CORV_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
list(FILTER CORV_APP_SOURCES INCLUDE REGEX ".*/(component_setup|content_scene|game_subsystems|item_use_checks|scene_contract|progress/[a-z_]+)\\.cpp$")
add_library(corv_app_core STATIC ${CORV_APP_SOURCES} src/driver/scene_state.cpp src/driver/state_reader.cpp)
target_link_libraries(corv_app_core PUBLIC corv_game PRIVATE corv_warnings)

file(GLOB_RECURSE CORV_WEB_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
add_library(corv_web STATIC ${CORV_WEB_SOURCES})
# The headless dialogs (answered by code; header-only) serve the web build, which shows none.
target_link_libraries(corv_web PUBLIC corv_platform PRIVATE corv_warnings)

# The program: the page's entry points and the test mode.
file(GLOB CORV_WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(corvanth ${CORV_WEB_APP_SOURCES})
target_link_libraries(corvanth PRIVATE corv_app_core corv_web corv_warnings)

set(CORV_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(corvanth PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CORV_SITE}")
# The content folder as it ships (tools/pack_content.py), packed beside the program.
find_program(CORV_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
set(CORV_PACKED_CONTENT "${CMAKE_BINARY_DIR}/content")
file(GLOB_RECURSE CORV_CONTENT_FILES CONFIGURE_DEPENDS scene/*)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/content.stamp"
  COMMAND "${CORV_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/pack_content.py" "${CMAKE_SOURCE_DIR}/scene" "${CORV_PACKED_CONTENT}"
  COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/content.stamp"
  DEPENDS ${CORV_CONTENT_FILES} "${CMAKE_SOURCE_DIR}/tools/pack_content.py" VERBATIM)
add_custom_target(corvanth_content DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")
add_dependencies(corvanth corvanth_content)
set_property(TARGET corvanth APPEND PROPERTY LINK_DEPENDS "${CMAKE_BINARY_DIR}/content.stamp")
target_link_options(corvanth PRIVATE
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_corv_send_message,_corv_test_query,_corv_test_clock,_corv_test_step,_corv_http_done,_corv_wake"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8"
  "--preload-file=${CORV_PACKED_CONTENT}@/content"
  "--exclude-file=*.txt")

# Our page and the sample host page, beside the program; the promotion sample documents in promo/,
# where the settings' bare folder name "promo" points the page; the fonts' licence (left out of the
# package with the other text files) in fonts/.
file(GLOB CORV_PAGE_FILES CONFIGURE_DEPENDS web/*)
file(GLOB_RECURSE CORV_PROMO_FILES CONFIGURE_DEPENDS scene/promo/*)
add_custom_target(corvanth_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CORV_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CORV_PAGE_FILES} "${CORV_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/scene/promo" "${CORV_SITE}/promo"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CORV_SITE}/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/scene/fonts/EBGaramond-OFL.txt" "${CORV_SITE}/fonts"
  DEPENDS ${CORV_PAGE_FILES} ${CORV_PROMO_FILES} VERBATIM)

# The floor of the page's first frame (tools/bench): an empty Emscripten page, in build/web/floor.
set(CORV_FLOOR_SITE "${CMAKE_BINARY_DIR}/floor")
add_executable(empty_page bench/web/empty_page.cpp)
set_target_properties(empty_page PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CORV_FLOOR_SITE}")
target_link_options(empty_page PRIVATE -sENVIRONMENT=web)
add_custom_command(TARGET empty_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/bench/web/empty_page.html" "${CORV_FLOOR_SITE}/index.html"
  VERBATIM)
