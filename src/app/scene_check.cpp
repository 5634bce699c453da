#include "app/scene_check.h"

#include <ostream>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace corv {

int check_content_folder(const std::string& content_dir, const ComponentRegistry& registry, std::ostream& out) {
  SilentLog log;
  Services services;
  services.log = &log;
  Scene scene(services, &registry);
  LoadOptions options;
  options.content_dir = content_dir;
  const LoadResult result = load_scene(scene, options);
  int errors = 0, warnings = 0;
  for (const auto& p : result.problems) {
    out << (p.error ? "error: " : "warning: ") << p.format() << '\n';
    (p.error ? errors : warnings)++;
  }
  out << content_dir << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
      << (warnings == 1 ? " warning" : " warnings") << '\n';
  return result.ok() ? 0 : 1;
}

}  // namespace corv
