#include "app/content_scene.h"

namespace corv {

ContentScene::ContentScene(const std::string& content_dir, Services services, const ComponentRegistry& registry)
    : content_dir_(content_dir), assets_(content_dir), scene_(with_content(services, assets_, settings_), &registry) {}

Services ContentScene::with_content(Services services, AssetLibrary& assets, Settings& settings) {
  services.assets = &assets;
  services.settings = &settings;
  return services;
}

LoadResult ContentScene::load(bool source_positions) {
  LoadOptions options;
  options.content_dir = content_dir_;
  options.source_positions = source_positions;
  return load_scene(scene_, options);
}

}  // namespace corv
