#pragma once
// `corvanth --new DIR`: a small, complete game folder to copy from (one room, one item, one lock).
#include <string>
#include <vector>

namespace corv {

struct StarterFile {
  const char* path;  // relative to the game folder
  std::string text;
};

// The scene, settings, walkthrough script and art, as text.
const std::vector<StarterFile>& starter_text_files();

// The sounds (16-bit mono WAV), made here rather than stored.
std::string starter_click_wav();
std::string starter_door_wav();

// Why `dir` cannot take a new game (it exists and is not an empty folder); empty when it can.
std::string starter_folder_refusal(const std::string& dir);

// Writes the game into `dir` (see starter_folder_refusal); false with `error` when a file cannot be written.
bool write_starter_game(const std::string& dir, std::string& error);

}  // namespace corv
