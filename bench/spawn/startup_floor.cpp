// The floor of the desktop start-up: starts the libraries the game starts (SDL video, events and
// audio, SDL_image, SDL_ttf, SDL_mixer, libcurl), opens a 1280 x 720 window with the software
// renderer, presents one frame of a single colour, then waits for events until it is closed.
#include <cstdio>

#include "sdl_floor.h"

int main(int, char**) {
  if (!corv::bench::start_floor_libraries()) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "startup_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 40, 30, 20, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  for (SDL_Event e;;)
    if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) break;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  corv::bench::stop_floor_libraries();
  return 0;
}
