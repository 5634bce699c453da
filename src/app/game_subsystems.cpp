/*
 * Hands the same GameRegistration to each game subsystem in turn, core first and ads last.
 */
#include "app/game_subsystems.h"

#include "ads/register_ads.h"
#include "audio/register_audio.h"
#include "core/register_core.h"
#include "exploration/register_exploration.h"
#include "platform/content/game_registration.h"
#include "promo/register_promo.h"
#include "puzzles/register_puzzles.h"
#include "services/register_services.h"

namespace corv {

// A normal run calls this several times with different members set: components, then checks, then
// state fields. A subsystem must therefore test a member before using it, as register_audio does.
void register_game(GameRegistration& r) {
  register_core(r);
  register_audio(r);
  register_exploration(r);
  register_puzzles(r);
  register_promo(r);
  register_services(r);
  register_ads(r);
}

}  // namespace corv
