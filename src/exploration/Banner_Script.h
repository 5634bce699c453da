#pragma once
// The title page's promotional banner and the optional in-game banner, shown or hidden by platform.
#include "platform/scene/component.h"

namespace corv {

class Banner_Script : public Component {
 public:
  void on_start() override;
  void close_title_banner();  // bound to the banner's close button
};

}  // namespace corv
