/*
 * Checks a loaded scene against the game's scene contract and logs what is wrong with the content.
 * log_content_problems takes the load's own problems first and adds the contract's only when the
 * load succeeded.
 */
#include "app/scene_contract.h"

#include "app/game_subsystems.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/source_positions.h"
#include "platform/scene/scene.h"

namespace corv {

std::vector<LoadProblem> scene_contract_problems(Scene& scene, const LoadResult& loaded) {
  CheckRegistry checks;
  GameRegistration r{.checks = &checks};
  register_game(r);
  std::vector<LoadProblem> problems;
  // The registration brings all of the game's checks; only the one named as the scene contract is
  // run here.
  for (const auto& entry : checks.checks())
    if (entry.name == kSceneContractCheck) entry.check(scene, problems);
  if (loaded.sources)
    for (auto& p : problems) loaded.sources->locate(p);
  return problems;
}

int log_content_problems(Scene& scene, const LoadResult& loaded, std::string* first_error) {
  int errors = 0;
  const auto log = [&](const LoadProblem& p) {
    // Tested before the count goes up, so only the first error is stored.
    if (p.error && errors == 0 && first_error) *first_error = p.format();
    errors += p.error ? 1 : 0;
    p.error ? scene.log().error(p.format()) : scene.log().warning(p.format());
  };
  for (const auto& p : loaded.problems) log(p);
  // The contract is checked only on content that loaded, and its warnings are left out of the log.
  if (loaded.ok())
    for (const auto& p : scene_contract_problems(scene, loaded))
      if (p.error) log(p);
  return errors;
}

}  // namespace corv
