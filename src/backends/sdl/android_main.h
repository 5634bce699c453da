#pragma once
// In the Android app, SDL's Java glue calls the game's main as SDL_main, with the activity's arguments;
// SDL's header renames it.
#include <SDL_main.h>
