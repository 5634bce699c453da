/*
 * Runs the game's registered checks over a content folder and prints the problems, what the
 * progress check proved, and the totals. The checks are first gathered from the game's
 * registration and then copied into a second registry, where the progress check is swapped for one
 * that also reports its result as text.
 */
#include "app/scene_check.h"

#include <ostream>

#include "app/game_subsystems.h"
#include "app/progress/progress_checks.h"
#include "platform/base/log.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/notice.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// The text of the web page's notice to turn a phone held upright (the page reads it from the table).
constexpr const char* kPortraitNoticeText = "portrait_notice";

}  // namespace

int check_content_folder(const std::string& content_dir, const ComponentRegistry& registry, std::ostream& out) {
  CheckRegistry game_checks;
  GameRegistration r{.checks = &game_checks};
  register_game(r);
  // The same checks, the progress one also telling what it proved.
  CheckRegistry checks;
  // The swapped check writes here through a captured reference, so this must live until
  // check_content has run. It stays empty when that check reports nothing, and then no line is
  // printed for it.
  std::string progress;
  for (const CheckRegistry::Entry& e : game_checks.checks())
    if (e.name == kProgressCheck)
      checks.add(e.name, [&progress](Scene& scene, std::vector<LoadProblem>& problems) { check_progress(scene, problems, &progress); });
    else
      checks.add(e.name, e.check);
  // check_content is given only the second registry, so the secret keys and text ids have to be
  // carried over along with the checks.
  for (const std::string& key : game_checks.secret_keys()) checks.declare_secret(key);
  for (const std::string& id : game_checks.text_ids()) checks.declare_text(id);
  checks.declare_text(kPortraitNoticeText);
  for (const CodeText& t : Notice::kTexts) checks.declare_text(t.id);
  const LoadResult result = check_content(content_dir, registry, checks);
  int errors = 0, warnings = 0;
  for (const auto& p : result.problems) {
    out << p.format() << (p.error ? "" : " (warning)") << '\n';
    (p.error ? errors : warnings)++;
  }
  if (!progress.empty()) out << content_dir << ": " << progress << '\n';
  out << content_dir << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning" : " warnings") << '\n';
  // Follows the load result and not the counts printed above.
  return result.ok() ? 0 : 1;
}

}  // namespace corv
