#pragma once
// The item fixture game (tests/data/items_game) started as the title page starts play, with helpers
// that press, drag and release on its objects.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "exploration/box_add.h"
#include "game_fixture.h"
#include "platform/scene/collision.h"

namespace corv::testing {

struct ItemsGame {
  GameFixture g;
  explicit ItemsGame(PlatformKind platform = PlatformKind::desktop, std::string content = "items_game")
      : g(platform, std::move(content)) {}

  // Loads (again, on the same data folder) and shows the room, the menu and the bar.
  void start(const std::vector<int>& extra_items = {}) {
    g.load();
    for (int n : extra_items) g.S().inv_arr.add(n);
    for (const char* path : {"Menu", "Bg1", "black", "inventory", "inventory/Boxes"}) g.at(path).set_active(true);
    g.at("Title").set_active(false);
    g.frames();
  }
  Global::Shared& S() { return g.S(); }
  Vec2 where(Node& n) {
    const Vec3 p = n.world_position();
    return {p.x, p.y};
  }
  Vec2 where(const std::string& path) { return where(g.at(path)); }
  void tap(const std::string& path) { g.base.tap_at(where(path)); }
  // Presses at `from`, moves to `to` in a few frames and releases there.
  void drag(Vec2 from, Vec2 to, int steps = 8) {
    g.base.press_at(from);
    for (int i = 1; i <= steps; ++i) g.base.move_to(from + (to - from) * (static_cast<float>(i) / steps));
    g.base.release_at(to);
  }
  // The item each box of the bar shows, oldest first.
  std::vector<int> bar() { return box_add::shown_items(*g.global().Boxes); }
  // The picture of `item` in its box (the newest box showing it).
  Node& picture(int item) {
    const auto& boxes = g.global().Boxes->children();
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
      if (Node* p = (*it)->child(static_cast<std::size_t>(item)); p && p->active_self()) return *p;
    throw std::runtime_error("no box shows item " + std::to_string(item));
  }
  // Drags the picture of `item` from its box onto `to` and releases it there.
  void drop(int item, Vec2 to) { drag(where(picture(item)), to); }
  void drop(int item, const std::string& path) { drop(item, where(path)); }
  std::string save_path() { return g.save_path(); }
  bool log_has(const std::string& text) { return g.log().contains(text); }
  bool active(const std::string& path) { return g.at(path).active_in_hierarchy(); }
};

}  // namespace corv::testing
