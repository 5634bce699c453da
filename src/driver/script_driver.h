#pragma once
// Plays a parsed script against a running scene through the scripted pointer and the engine's frame
// loop. Works on any Scene, so tests drive fixture scenes built in code the same way as files.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/script.h"
#include "driver/state_reader.h"
#include "platform/base/math.h"
#include "platform/content/state_fields.h"

namespace corv {

class BoxCollider;
class Engine;
class Node;
class Scene;
class ScriptedAds;
class ScriptedDialogs;
class ScriptedInput;

enum class ScriptStatus { passed, failed, script_error };

struct ScriptOutcome {
  ScriptStatus status = ScriptStatus::passed;
  std::string message;  // "FILE:LINE: ..." unless passed
  // The process exit code: 0 passed, 1 failed, 2 script error.
  int exit_code() const { return status == ScriptStatus::passed ? 0 : status == ScriptStatus::failed ? 1 : 2; }
};

class ScriptDriver {
 public:
  // `out` receives dump-state; `fields` (may be null) holds the game's named state, read before the
  // engine's own fields (frame, time, log_count) of the same name.
  ScriptDriver(Scene& scene, ScriptedInput& input, Engine& engine, std::ostream& out,
               const StateFields* fields = nullptr);

  // The dialogs that `dialog LABEL` answers; without them the command fails.
  void set_dialogs(ScriptedDialogs* dialogs) { dialogs_ = dialogs; }
  // What `screenshot FILE` calls: saves the last drawn frame, false with an error where there is none.
  using ScreenshotFn = std::function<bool(const std::string& file, std::string& error)>;
  void set_screenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }
  // What `reload` calls: reloads the content in place and rebinds this driver to the new scene; false
  // with `problem` where there is no content to reload.
  using ReloadFn = std::function<bool(std::string& problem)>;
  void set_reload(ReloadFn fn) { reload_ = std::move(fn); }
  // Drives another scene from the next command on (after a reload).
  void rebind(Scene& scene, Engine& engine, const StateFields* fields);
  // Strict from the first command on: any error line logged during the run fails it.
  void set_strict(bool strict) { strict_ = strict; }
  // Plays taps and drags with the keys only: Tab and Shift+Tab through the game's focus order to
  // what the tap would hit, then Enter (a drag: the item chosen with Enter, then its target).
  void set_keys_only(bool keys_only) { keys_only_ = keys_only; }
  // The stand-in ads that `ads ...` controls; without them the command fails.
  void set_ads(ScriptedAds* ads) { ads_ = ads; }

  // Runs one frame first when the scene has run none (the first command sees the started game), then
  // every command in order, and stops at the first failure. Commands that name state fields
  // the registry does not know make it a script error before anything runs.
  ScriptOutcome run(const Script& script);
  // Parses and runs; a parse error is a script error naming the first bad line.
  ScriptOutcome run_text(std::string_view text, const std::string& file = "script");

  // Steps between pointer positions in a drag.
  static constexpr int kDragSteps = 10;

 private:
  struct Target {
    Node* node = nullptr;
    BoxCollider* collider = nullptr;
    Vec2 world;
    Vec2 screen;
  };
  // The point to press for a node; false with `problem` ("expected ... but found ...").
  bool locate(const std::string& path, Target& out, std::string& problem);
  std::string describe_missing(const std::string& path) const;
  bool run_frames(std::uint64_t n, std::string& problem);
  // Presses the keys for a frame, then runs frames until the gesture they started has ended.
  bool press_keys(const FocusKeys& keys, std::string& problem);
  // Moves the focus onto `target` with the fewest Tab or Shift+Tab presses.
  bool focus_on(const BoxCollider* target, const std::string& what, std::string& problem);
  bool keyed_tap(const std::string& path, const Target& t, std::string& problem);
  bool keyed_drag(const ScriptCommand& c, std::string& problem);
  // Where a drag starts and the node it ends on.
  bool locate_drag(const ScriptCommand& c, Target& from, Node*& to_node, std::string& problem);
  void log_hit(const std::string& what, Vec2 world);
  bool execute(const ScriptCommand& c, std::string& problem);
  bool press_dialog_button(const std::string& label, std::string& problem);
  StateReader state_reader() const { return StateReader(*scene_, engine_fields_, fields_); }
  bool expect_state(const ScriptCommand& c, std::string& problem);
  // In strict mode: false (with `problem`) when an error line was logged since the last check.
  bool check_error_lines(std::string& problem);
  std::vector<std::string> field_names() const;

  Scene* scene_;
  ScriptedInput& input_;
  Engine* engine_;
  std::ostream& out_;
  const StateFields* fields_;
  ScriptedDialogs* dialogs_ = nullptr;
  ScreenshotFn screenshot_;
  ReloadFn reload_;
  bool strict_ = false;
  bool keys_only_ = false;
  std::size_t checked_lines_ = 0;  // log lines already looked at for errors
  ScriptedAds* ads_ = nullptr;
  StateFields engine_fields_;
  bool quit_ = false;
  int quit_line_ = 0;
  int line_ = 0;
};

}  // namespace corv
