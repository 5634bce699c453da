#pragma once
// A short, calm message to the player that the engine draws above the game (a content error, an
// unreadable save, a save that failed or is not allowed, content that could not be reloaded). It stays
// for a few seconds or until tapped (a lasting one until it is hidden or replaced), and never holds
// back the player's input.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/content/code_text.h"
#include "platform/services/draw_list.h"
#include "platform/services/input.h"

namespace corv {

class StringTable;

class Notice {
 public:
  static constexpr double kSeconds = 6;

  // Shows `text` (replacing a shown one) for kSeconds from now.
  void show(std::string text);
  // Shows a text of the code in the language of `strings` (set_strings).
  void show(const CodeText& text);
  // The string tables of the texts the code shows (none: their English).
  void set_strings(const StringTable* strings) { strings_ = strings; }
  // Shows `text` until hide() or another show: no count-down, and a tap leaves it.
  void show_lasting(std::string text);
  void hide() { remaining_ = 0; }
  bool shown() const { return remaining_ > 0; }
  // The shown text; empty when none is shown.
  std::string text() const { return shown() ? text_ : std::string(); }

  // Counts down by `dt`. A press on the notice (world point `world` on a canvas of `reference` size)
  // dismisses it; the game sees the press as well, so nothing under the notice is out of reach.
  void step(double dt, const InputState& input, Vec2 world, Vec2 reference);
  // Appends its items (world space of a canvas of `reference` size, origin in the centre).
  void emit_draw(DrawItems& out, Vec2 reference) const;
  // Where it is drawn.
  static Rect panel(Vec2 reference);

  // The texts shown for what went wrong.
  static constexpr CodeText kContentError{"notice.content_error",
                                          "Something here did not work as it should. You can play on."};
  static constexpr CodeText kUnreadableSave{"notice.unreadable_save",
                                            "Your saved game could not be read, so a new game has begun."};
  static constexpr CodeText kNotSaved{"notice.not_saved", "Your progress could not be saved just now."};
  static constexpr CodeText kNotSaving{"notice.not_saving",
                                       "Another game is using the save folder: progress here is not saved."};
  static constexpr CodeText kTexts[] = {kContentError, kUnreadableSave, kNotSaved, kNotSaving};

 private:
  std::string text_;
  const StringTable* strings_ = nullptr;
  double remaining_ = 0;
  bool lasting_ = false;
};

}  // namespace corv
