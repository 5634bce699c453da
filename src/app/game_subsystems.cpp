#include "app/game_subsystems.h"

#include "ads/register_ads.h"
#include "app/item_use_checks.h"
#include "app/progress/progress_checks.h"
#include "audio/register_audio.h"
#include "core/register_core.h"
#include "exploration/register_exploration.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "promo/register_promo.h"
#include "puzzles/register_puzzles.h"
#include "services/register_services.h"

namespace corv {

void register_game(GameRegistration& r) {
  register_core(r);
  register_audio(r);
  register_exploration(r);
  register_puzzles(r);
  register_promo(r);
  register_services(r);
  register_ads(r);
  // Items cross the subsystems: collected in exploration, taken by targets, puzzles and doors.
  if (r.checks) r.checks->add("item uses", check_item_uses);
  // Progress crosses them all: from a new game to the completion page, and every dead end on the way.
  if (r.checks) r.checks->add(kProgressCheck, [](Scene& scene, std::vector<LoadProblem>& problems) { check_progress(scene, problems); });
}

}  // namespace corv
