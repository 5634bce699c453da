#pragma once
// The libraries the desktop game starts, started and stopped the way a bare SDL2 program does: the
// floor of the start-up measurements (in process, bench/startup_bench.cpp; spawned,
// bench/spawn/startup_floor.cpp).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <curl/curl.h>

namespace corv::bench {

// SDL video, events and audio, SDL_image, SDL_ttf, SDL_mixer with audio open, libcurl. False when
// SDL itself does not start.
inline bool start_floor_libraries() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return false;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  Mix_Init(MIX_INIT_OGG);
  Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return true;
}

inline void stop_floor_libraries() {
  curl_global_cleanup();
  Mix_CloseAudio();
  Mix_Quit();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

}  // namespace corv::bench
