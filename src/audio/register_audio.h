#pragma once
// The sound table: `AudioManager` and the check that it has every sound the game plays.
#include <string>
#include <vector>

namespace corv {
struct GameRegistration;

// The sound names the game's components play.
extern const std::vector<std::string> kGameSoundNames;

void register_audio(GameRegistration& r);
}  // namespace corv
