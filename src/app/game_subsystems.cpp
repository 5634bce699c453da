#include "app/game_subsystems.h"

#include "ads/register_ads.h"
#include "audio/register_audio.h"
#include "core/register_core.h"
#include "exploration/register_exploration.h"
#include "platform/content/game_registration.h"
#include "puzzles/register_puzzles.h"

namespace corv {

void register_game(GameRegistration& r) {
  register_core(r);
  register_audio(r);
  register_exploration(r);
  register_puzzles(r);
  register_ads(r);
}

}  // namespace corv
