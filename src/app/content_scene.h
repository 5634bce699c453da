#pragma once
// A scene on a content folder, with the assets and settings it uses, which live as long as it does.
#include <string>

#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "platform/scene/scene.h"

namespace corv {

class ComponentRegistry;

class ContentScene {
 public:
  ContentScene(const std::string& content_dir, Services services, const ComponentRegistry& registry);
  // Builds the tree from the folder's scene file (the scene is not started). `source_positions`
  // false: problems are not placed at a line and column of the file (see LoadOptions).
  LoadResult load(bool source_positions = true);
  Scene& scene() { return scene_; }
  Settings& settings() { return settings_; }

 private:
  static Services with_content(Services services, AssetLibrary& assets, Settings& settings);

  std::string content_dir_;
  AssetLibrary assets_;
  Settings settings_;
  Scene scene_;
};

}  // namespace corv
