#pragma once
// A zoom trigger in a room: releasing the pointer on it opens its close-up view "zoom" + n in the
// zoom container. Puzzles call hide_show_fun (on the Zoom_Touch that Global references) when solved;
// a final trigger then ends the game.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace corv {

class Global;

class Zoom_Touch : public Component {
 public:
  // Class-wide fields.
  struct Shared {
    Node* current_zoom_mc = nullptr;  // the trigger whose view was opened last
    float zoombg_scaleX = 0;          // Android backdrop factor, computed at the first opening
    bool final_reveal = false;        // from the final view's reveal until the completion page
  };
  Shared& ZS() const;

  // Set in the scene.
  std::string seen_true;
  std::string zoom_end_conditions;
  float char_scale = 0;  // non-zero: the final trigger; the scale its "char" grows to
  float hide_show_time = 0;
  bool quick_object_show = false;
  std::vector<Node*> hide_arr;
  std::vector<Node*> show_arr;
  // Set by the code.
  bool solved_zoom = false;
  int zoom_num = 0;

  void on_start() override;
  void on_pointer_enter(const PointerEvent&) override;
  void on_pointer_exit(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  // The success reveal of the view opened last; the delayed swap of its "panel" for its "object".
  void hide_show_fun();
  void hide_show_time_fun();
  // The end of the game from the final view.
  void game_complete_fun();
  void congrts_page();

  // Evaluates zoom_end_conditions into solved_zoom; when they hold the trigger is retired.
  bool end_conditions_hold();

 private:
  void open_view();
  void show_solved_look();
  Zoom_Touch& current_trigger() const;
  void set_cursor(int image);
};

}  // namespace corv
