#pragma once
// A game on a puzzle fixture scene, with helpers that open and close its zoom views the way the
// zoom trigger and the close control do, and a stand-in for the zoom trigger's reveal.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "puzzles/puzzle.h"

namespace corv::testing {

// Takes the advertising controller's calls that puzzles make.
class InterstitialStandIn : public Component {
 public:
  int interstitials = 0;
  void ita_mid_call() { ++interstitials; }
};

struct PuzzleFixture : GameFixture {
  explicit PuzzleFixture(std::string content, PlatformKind platform = PlatformKind::desktop)
      : GameFixture(platform, std::move(content)) {
    base.registry.add<InterstitialStandIn>("InterstitialStandIn")
        .handler("ita_mid_call", &InterstitialStandIn::ita_mid_call);
  }

  void start() {
    load();
    ads = &root().add_component<InterstitialStandIn>();
    global().EMP_Script = ads;
  }
  Node& view(int n) { return global().zoom_container->require("zoom" + std::to_string(n)); }
  // Opens view n through its trigger in the room.
  void open(int n, bool clue_seen = true) {
    S().seen_arr[static_cast<std::size_t>(n)] = clue_seen;
    base.tap_at(xy(at("Bg1/zoom" + std::to_string(n)).world_position()));
    frames();
  }
  // Starts play from the title page and opens view n through its trigger in whichever room holds
  // it (made visible), its clue seen.
  void play_and_open(int n) {
    tap(at("Title/Play_Page/Play"));
    frames();
    tap(at("Title/inst/Start"));
    frames();
    const std::string trigger_name = "zoom" + std::to_string(n);
    int room = 1;
    while (room <= 9 && !root().find("Bg" + std::to_string(room) + "/" + trigger_name)) ++room;
    ASSERT_LE(room, 9) << "no room holds " << trigger_name;
    at("Bg" + std::to_string(S().current_bg)).set_active(false);
    S().current_bg = room;
    at("Bg" + std::to_string(room)).set_active(true);
    Node& trigger = at("Bg" + std::to_string(room) + "/" + trigger_name);
    trigger.set_active(true);
    S().seen_arr[static_cast<std::size_t>(n)] = true;
    frames();
    tap(trigger);
    seconds(0.3);
    ASSERT_TRUE(view(n).active_in_hierarchy()) << "view " << n;
  }
  // The close control, then the click controls' 0.2 s gate.
  void close() {
    tap(global().zoom_container->require("zoom_close"));
    seconds(0.25);
  }
  // A tap through the pointer at a node's centre.
  void tap(Node& n) { base.tap_at(xy(n.world_position())); }
  static Vec2 xy(Vec3 v) { return {v.x, v.y}; }
  void cover_with_inner() {
    S().inner_open = true;
    view(S().current_zoom).set_active(false);
    global().zoom_container->require("inner1").set_active(true);
    frames();
  }
  void uncover() {
    global().zoom_container->require("inner1").set_active(false);
    S().inner_open = false;
    view(S().current_zoom).set_active(true);
    frames();
  }
  template <class T>
  T& puzzle(int n, const std::string& path = "lock") {
    return *view(n).require(path).get_component<T>();
  }
  Node& skip() { return global().zoom_container->require("skip"); }
  bool solved(int n) { return S().code_arr[static_cast<std::size_t>(n)]; }
  int sounds(const std::string& clip = "sounds/click.wav") { return base.audio.count("play", clip); }

  InterstitialStandIn* ads = nullptr;
};

}  // namespace corv::testing
