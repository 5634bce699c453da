#pragma once
// Records the player's input as a script for the driver: taps and drags by the path of the node under
// the pointer (coordinates only where no collider is), the Back key, and the game time between them
// as waits. Wraps the backend's input; the scene is attached once it exists.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/input.h"

namespace corv {

class Node;
class Scene;

class InputRecorder final : public Input {
 public:
  explicit InputRecorder(Input& inner) : inner_(inner) {}
  void attach(Scene& scene) { scene_ = &scene; }

  InputState poll() override;

  // The script so far, one command a line, ending with a wait for the time since the last command.
  // A drag that ends over no collider is written as a tap of what it started on.
  std::string script() const;
  // Writes the script to `file`; false with `error` when it cannot.
  bool save(const std::string& file, std::string& error) const;

  // A node path as a script writes it: names with spaces or quotes in double quotes.
  static std::string script_path(const std::string& path);

 private:
  // The path of the node whose collider is under the pointer, looking past `skip`'s subtree.
  std::string path_under(Vec2 screen, const Node* skip) const;
  void add(const std::string& command, double now);

  Input& inner_;
  Scene* scene_ = nullptr;
  std::vector<std::string> lines_;
  double end_time_ = -1;       // game time after the last recorded command (-1: before the start-up frame)
  double press_time_ = 0;
  bool ending_ = false;        // a command finished during the last frame: end_time_ is this poll's time
  bool pressing_ = false;
  std::string pressed_path_;
  Vec2 pressed_at_;
};

}  // namespace corv
