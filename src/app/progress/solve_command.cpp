/*
 * Loads a content folder on the headless backend and prints its walkthrough script, returning 0
 * only when the content loads and the writer reports no error.
 */
#include "app/progress/solve_command.h"

#include <ostream>

#include "app/content_scene.h"
#include "app/progress/walkthrough_writer.h"
#include "backends/headless/headless_backend.h"
#include "platform/content/scene_loader.h"

namespace corv {

int solve_content_folder(const std::string& content_dir, const ComponentRegistry& registry, std::ostream& out,
                         std::ostream& err) {
  BackendOptions options;
  HeadlessBackend backend(options);
  backend.log().capture = false;
  ContentScene game(content_dir, backend.services(), registry);
  const LoadResult loaded = game.load();
  if (!loaded.ok()) {
    for (const LoadProblem& p : loaded.problems)
      if (p.error) err << p.format() << '\n';
    err << "corvanth: --solve: the content does not load; corvanth --check tells every problem\n";
    return 1;
  }
  const WrittenWalkthrough w = write_walkthrough(game.scene());
  // Printed before the error is looked at, so a failed run may still leave a script on `out`; the
  // return value tells the two apart.
  out << w.script;
  if (w.error.empty()) return 0;
  err << "corvanth: --solve: " << w.error << '\n';
  return 1;
}

}  // namespace corv
