#pragma once
// A per-object parameter holder set in the scene (puzzle pieces, buttons, list entries). When it first
// becomes live it records the object's local transform and, if the object draws, its sort order, so
// that puzzles can put pieces back where they started.
#include <string>

#include "platform/base/math.h"
#include "platform/scene/component.h"

namespace corv {

class Property : public Component {
 public:
  int val = 0;
  int pro = 0;
  int pos = 0;
  int row = 0;
  int col = 0;
  int have_box = 0;
  std::string id;
  Node* clip_mc = nullptr;

  // Recorded when it first becomes live.
  Vec3 scale;
  Vec3 position;
  Vec3 rotation;
  int sort_order = 0;  // left 0 when nothing on the object draws

  void on_start() override;
};

class ComponentRegistry;
void register_property(ComponentRegistry& registry);

}  // namespace corv
