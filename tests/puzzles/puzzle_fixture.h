#pragma once
// A game on a puzzle fixture scene, with helpers that open and close its zoom views the way the
// zoom trigger and the close control do, and a stand-in for the zoom trigger's reveal.
#include <string>

#include "game_fixture.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "puzzles/puzzle.h"

namespace corv::testing {

// Takes the calls the puzzles make on Global's Zoom_Touch and EMP_Script: hides the open view.
class RevealStandIn : public Component {
 public:
  int reveals = 0, interstitials = 0;
  void hide_show_fun() {
    ++reveals;
    Global& g = global_of(node());
    g.zoom_container->require("zoom" + std::to_string(Global::shared(scene()).current_zoom)).set_active(false);
  }
  void ita_mid_call() { ++interstitials; }
};

struct PuzzleFixture : GameFixture {
  explicit PuzzleFixture(std::string content, PlatformKind platform = PlatformKind::desktop)
      : GameFixture(platform, std::move(content)) {
    base.registry.add<RevealStandIn>("RevealStandIn")
        .handler("hide_show_fun", &RevealStandIn::hide_show_fun)
        .handler("ita_mid_call", &RevealStandIn::ita_mid_call);
  }

  void start() {
    load();
    reveal = &at("closer").add_component<RevealStandIn>();
    global().Zoom_Touch = reveal;
    global().EMP_Script = reveal;
  }
  Node& view(int n) { return global().zoom_container->require("zoom" + std::to_string(n)); }
  void open(int n, bool clue_seen = true) {
    S().seen_arr[static_cast<std::size_t>(n)] = clue_seen;
    S().current_zoom = n;
    S().zoom = true;
    view(n).set_active(true);
    frames();
  }
  void close() {
    S().zoom = false;
    view(S().current_zoom).set_active(false);
    frames();
  }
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

  RevealStandIn* reveal = nullptr;
};

}  // namespace corv::testing
