#pragma once
// The Android completion page: shows the score, hides the menu and the inventory bar, and saves
// that the game is over (no resume); its rating button asks the ad controller for the rating dialog.
#include "platform/scene/component.h"

namespace corv {

class AndroidComplete : public Component {
 public:
  void on_start() override;
  void RequestRating();
};

}  // namespace corv
