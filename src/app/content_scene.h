#pragma once
// A scene on a content folder, with the assets, settings and texts it uses, which live as long as it does.
#include <string>

#include "platform/content/assets.h"
#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "platform/content/string_table.h"
#include "platform/scene/scene.h"

namespace corv {

class ComponentRegistry;

class ContentScene {
 public:
  // `language`: the texts' language as the player's system or --lang gives it (English by default).
  ContentScene(const std::string& content_dir, Services services, const ComponentRegistry& registry,
               std::string language = StringTable::kBaseLanguage);
  // Reads the string tables and builds the tree from the folder's scene file (the scene is not
  // started). `source_positions` false: problems are not placed at a line and column of the file
  // (see LoadOptions).
  LoadResult load(bool source_positions = true);
  Scene& scene() { return scene_; }
  Settings& settings() { return settings_; }
  const StringTable& strings() const { return strings_; }

 private:
  static Services with_content(Services services, AssetLibrary& assets, Settings& settings, const StringTable& strings);

  std::string content_dir_;
  std::string language_;
  AssetLibrary assets_;
  Settings settings_;
  StringTable strings_;
  Scene scene_;
};

}  // namespace corv
