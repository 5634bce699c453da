/*
 * Ties a scene to its own assets, settings and string table, and fills it from the content folder
 * on load.
 */
#include "app/content_scene.h"

#include <utility>

namespace corv {

// scene_ is the last member, so what its services point to is built before it and destroyed after
// it.
ContentScene::ContentScene(const std::string& content_dir, Services services, const ComponentRegistry& registry,
                           std::string language)
    : content_dir_(content_dir),
      language_(std::move(language)),
      assets_(content_dir),
      scene_(with_content(services, assets_, settings_, strings_), &registry) {}

Services ContentScene::with_content(Services services, AssetLibrary& assets, Settings& settings,
                                    const StringTable& strings) {
  services.assets = &assets;
  services.settings = &settings;
  services.strings = &strings;
  return services;
}

LoadResult ContentScene::load(bool source_positions) {
  std::vector<LoadProblem> table_problems;
  strings_.load(content_dir_, language_, table_problems);
  LoadOptions options;
  options.content_dir = content_dir_;
  options.source_positions = source_positions;
  LoadResult result = load_scene(scene_, options);
  // Text table problems go ahead of the scene's, in loading order.
  result.problems.insert(result.problems.begin(), table_problems.begin(), table_problems.end());
  return result;
}

}  // namespace corv
