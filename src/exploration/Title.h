#pragma once
// The title page: a new game (with a warning over saved progress and the instructions page) or a
// resume. Its handlers are bound to the page's buttons in the scene.
#include "platform/scene/component.h"

namespace corv {

class Title : public Component {
 public:
  struct Shared {
    bool alert_display = false;  // the next play press goes straight to the instructions
  };
  static Shared& shared(Scene& scene);

  void on_start() override;

  void inst_fun();          // warning or instructions
  void alert_cancel_fun();  // hides the warning
  void play_fun();          // new game
  void resume_fun();        // continue
  void MouseDown();         // saves a capture of the screen as "SomeLevel"

 private:
  void start_play();
};

}  // namespace corv
