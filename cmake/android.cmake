# The native libraries of the Android app, built from their source trees in CORV_ANDROID_DEPS (see
# docs/android.md): SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, curl and nlohmann_json. Each stands in for the
# package that the desktop build finds with pkg-config or find_package.
set(CORV_ANDROID_DEPS "" CACHE PATH "The folder holding the source trees of the Android app's libraries")
if(NOT IS_DIRECTORY "${CORV_ANDROID_DEPS}/SDL2")
  message(FATAL_ERROR "CORV_ANDROID_DEPS (${CORV_ANDROID_DEPS}) has no SDL2 source tree; see docs/android.md")
endif()
set(CORV_TESTS OFF CACHE BOOL "" FORCE)
set(CORV_BENCH OFF CACHE BOOL "" FORCE)
set(CORV_PCH OFF CACHE BOOL "" FORCE)

set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORV_ANDROID_DEPS}/SDL2 SDL2 EXCLUDE_FROM_ALL)
# SDL2 is the one shared library beside the game's (CorvanthActivity.getLibraries); the rest link in.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VENDORED ON CACHE BOOL "" FORCE)
add_subdirectory(${CORV_ANDROID_DEPS}/SDL2_image SDL2_image EXCLUDE_FROM_ALL)
add_subdirectory(${CORV_ANDROID_DEPS}/SDL2_ttf SDL2_ttf EXCLUDE_FROM_ALL)
add_subdirectory(${CORV_ANDROID_DEPS}/SDL2_mixer SDL2_mixer EXCLUDE_FROM_ALL)
# The same name as the desktop's pkg-config target.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  SDL2_mixer::SDL2_mixer)

# curl with the platform's TLS is not there on Android: mbedTLS from its source tree.
set(ENABLE_TESTING OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORV_ANDROID_DEPS}/mbedtls mbedtls EXCLUDE_FROM_ALL)
set(CURL_USE_MBEDTLS ON CACHE BOOL "" FORCE)
set(BUILD_CURL_EXE OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORV_ANDROID_DEPS}/curl curl EXCLUDE_FROM_ALL)

set(JSON_BuildTests OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORV_ANDROID_DEPS}/json nlohmann_json EXCLUDE_FROM_ALL)
