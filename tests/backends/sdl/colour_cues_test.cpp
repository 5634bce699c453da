// What a clue tells apart by colour stays apart without colour. The parts of each view of the built-in
// game that a clue names by colour (the stones and the moon window's panes, the leaded window and the
// keeper's sketch, the jewel case's gems and sockets, the numbering engine's sockets, the bells' lamps
// and glow, the candles and their cups) are painted as the desktop draws them and seen through a
// simulation of protanopia and of deuteranopia (Machado, Oliveira and Fernandes 2009, full severity)
// and in grey: two parts of different colours must still differ clearly in part of their area (their
// marks), and two parts of one colour, wherever they are drawn, must look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../puzzles/puzzle_fixture.h"
#include "platform/scene/scene.h"
#include "platform/widgets/sprite_renderer.h"
#include "sprite_paint.h"

namespace corv::testing {
namespace colour_cues {

using Matrix = std::array<std::array<float, 3>, 3>;

struct Vision {
  const char* name;
  Matrix m;  // applied to linear RGB
};

const Vision kVisions[] = {
    {"protanopia", {{{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}}},
    {"deuteranopia", {{{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}}},
    {"grey", {{{0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}, {0.2126f, 0.7152f, 0.0722f}}}},
};

float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float to_srgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// The part's pixels as the vision sees them (rgb, 0..1) and whether each is drawn.
struct Seen {
  std::vector<std::array<float, 3>> rgb;
  std::vector<bool> drawn;
};

Seen seen(Canvas& c, const Vision& v) {
  Seen out;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float* p = c.at(x, y);
      const float lin[3] = {to_linear(p[0]), to_linear(p[1]), to_linear(p[2])};
      std::array<float, 3> s{};
      for (int k = 0; k < 3; ++k) s[k] = to_srgb(v.m[k][0] * lin[0] + v.m[k][1] * lin[1] + v.m[k][2] * lin[2]);
      out.rgb.push_back(s);
      out.drawn.push_back(p[3] >= 0.5f);
    }
  return out;
}

// The share of the two parts' drawn pixels where they differ clearly (by more than 0.4 in the distance
// of their colours: a dark mark on a tinted pane, not a shade of one hue).
double clearly_different(const Seen& a, const Seen& b) {
  int drawn = 0, differ = 0;
  for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) {
    if (!a.drawn[i] && !b.drawn[i]) continue;
    ++drawn;
    if (std::hypot(a.rgb[i][0] - b.rgb[i][0], a.rgb[i][1] - b.rgb[i][1], a.rgb[i][2] - b.rgb[i][2]) > 0.4f) ++differ;
  }
  return drawn ? static_cast<double>(differ) / drawn : 0.0;
}

double clearly_different(Canvas& a, Canvas& b, const Vision& v) { return clearly_different(seen(a, v), seen(b, v)); }

// Parts apart when this share differs clearly; alike below it. Two parts told apart by colour alone
// differ nowhere clearly where the colours merge (see the last test); the marks make 1.8 % or more.
constexpr double kApart = 0.01;

struct Part {
  int view;            // the close-up it is drawn in; 0: the room of `path`
  std::string path;    // under the zoom container, or from the root for a room's part
  std::string colour;  // what the clue calls it
  std::string area;    // when set, painted around this node instead (a part of a larger picture)
};

struct Case {
  const char* name;
  std::vector<Part> parts;
  Vec2 area_size{0, 0};  // for parts cut from a picture: the area's size and where it is from the node
  Vec2 area_offset{0, 0};
};

std::vector<Part> numbered(int view, const std::string& prefix, const std::vector<std::string>& colours) {
  std::vector<Part> out;
  for (std::size_t i = 0; i < colours.size(); ++i) out.push_back({view, prefix + std::to_string(i + 1), colours[i], ""});
  return out;
}

std::vector<Part> joined(std::vector<Part> a, const std::vector<Part>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"stones", numbered(12, "zoom12/lock/b", {"red", "blue", "gold"})},
      {"moon window", numbered(33, "zoom33/window/p", {"blue", "red", "clear", "gold", "blue", "blue", "clear", "red", "blue"})},
      {"leaded window and sketch",
       joined(numbered(60, "zoom60/board/b", {"gold", "blue", "red", "blue", "red", "gold", "red", "gold", "blue"}),
              numbered(66, "zoom66/sketch/p", {"blue", "red", "blue", "gold", "gold", "gold", "red", "blue", "red"}))},
      {"jewel case gems", numbered(62, "zoom62/board/b", {"red", "red", "red", "red", "blue", "blue", "blue", "blue", "gold",
                                                         "gold", "gold", "gold", "green", "green", "green", "green"})},
      {"jewel case sockets", numbered(62, "zoom62/board/sockets/m", {"green", "green", "gold", "blue", "green", "red", "gold", "blue",
                                                                    "green", "red", "gold", "blue", "red", "red", "gold", "blue"})},
      {"numbering engine sockets", numbered(64, "zoom64/board/sockets/m", {"grey", "gold", "grey", "grey", "grey", "blue", "grey",
                                                                          "gold", "grey", "grey", "grey", "blue"})},
      {"bell lamps", {{17, "zoom17/bells/light1/red", "not rung", ""}, {17, "zoom17/bells/light1/green", "rung", ""}}},
      {"bells", {{17, "zoom17/bells/b1", "ringing", ""}, {17, "zoom17/bells/b2", "still", ""}}},
      {"candles", {{0, "Bg5/board14/panel/14", "red", ""}, {0, "Bg5/board14/panel/15", "green", ""}, {0, "Bg5/board14/panel/16", "blue", ""}}},
      {"candelabra cups",
       {{0, "Bg5/board14/panel/look", "red", "Bg5/board14/panel/14"}, {0, "Bg5/board14/panel/look", "green", "Bg5/board14/panel/15"},
        {0, "Bg5/board14/panel/look", "blue", "Bg5/board14/panel/16"}},
       {36, 16}, {0, -20}},  // the cup under each candle's place
  };
  return all;
}

struct Painted {
  const Part* part;
  Canvas canvas;
};

Node& part_node(PuzzleFixture& g, const Part& p, const std::string& path) {
  return p.view ? g.global().zoom_container->require(path) : g.at(path);
}

// The view or room of `view` shown, as a player finds it: the lamps lit for the lamps, one bell
// ringing for the bells, the candles in their cups for the candles (and not for the cups).
void show(PuzzleFixture& g, int view, const Case& c) {
  if (view) {
    g.play_and_open(view);
  } else {
    g.tap(g.at("Title/Play_Page/Play"));
    g.frames();
    g.tap(g.at("Title/inst/Start"));
    g.frames();
    g.at("Bg" + std::to_string(g.S().current_bg)).set_active(false);
    g.S().current_bg = 5;
    g.at("Bg5").set_active(true);
    g.frames();
  }
  for (const Part& p : c.parts) {
    if (p.area.empty()) {
      Node& node = part_node(g, p, p.path);
      node.set_active(true);
      if (auto* sprite = node.get_component<SpriteRenderer>()) sprite->set_enabled(true);  // a candle in its cup
    }
    else part_node(g, p, p.area).set_active(false);  // the cup without its candle
  }
  if (std::string(c.name) == "bells") {
    g.global().zoom_container->require("zoom17/bells/b1/glow").color.a = 1;
    g.global().zoom_container->require("zoom17/bells/b2/glow").color.a = 0;
  }
}

std::vector<Painted> paint_parts(const Case& c, const std::function<void(DrawList&)>& change = {}) {
  Rasters rasters(std::string(CORV_TEST_DATA) + "/../../scene");
  std::vector<Painted> out;
  std::vector<int> views;
  for (const Part& p : c.parts)
    if (std::find(views.begin(), views.end(), p.view) == views.end()) views.push_back(p.view);
  for (int view : views) {
    PuzzleFixture g{"../../scene"};
    g.start();
    show(g, view, c);
    DrawList list = g.scene().build_draw_list();
    if (change) change(list);
    for (const Part& p : c.parts) {
      if (p.view != view) continue;
      const Node& node = part_node(g, p, p.path);
      Rect area;
      if (!p.area.empty()) {
        const Vec3 at = part_node(g, p, p.area).world_position();
        area = {at.x + c.area_offset.x - c.area_size.x / 2, at.y + c.area_offset.y - c.area_size.y / 2, c.area_size.x,
                c.area_size.y};
      } else {
        for (const DrawItem& item : list.items)
          if (item.kind == DrawItem::Kind::sprite && item.node == &node) area = world_rect(item);
      }
      EXPECT_GT(area.w, 0) << c.name << ": " << p.path << " is drawn";
      if (area.w <= 0) continue;
      // At the area's own proportions: the art is rasterised unstretched.
      out.push_back({&p, paint(list, node, area, 128, static_cast<int>(std::lround(128 * area.h / area.w)), rasters)});
    }
  }
  return out;
}

struct ColourCues : ::testing::TestWithParam<std::size_t> {};

TEST_P(ColourCues, PartsOfDifferentColoursStayApartWithoutColour) {
  const Case& c = cases()[GetParam()];
  std::vector<Painted> parts = paint_parts(c);
  ASSERT_EQ(parts.size(), c.parts.size());
  std::vector<std::vector<Seen>> looks;  // per part, per vision
  for (Painted& p : parts) {
    looks.emplace_back();
    for (const Vision& v : kVisions) looks.back().push_back(seen(p.canvas, v));
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      const bool same = parts[i].part->colour == parts[j].part->colour;
      for (std::size_t k = 0; k < std::size(kVisions); ++k) {
        const Vision& v = kVisions[k];
        const double d = clearly_different(looks[i][k], looks[j][k]);
        if (same)
          EXPECT_LT(d, kApart) << c.name << ": " << parts[i].part->path << " and " << parts[j].part->path << " are both "
                               << parts[i].part->colour << " but look different in " << v.name;
        else
          EXPECT_GE(d, kApart) << c.name << ": " << parts[i].part->path << " (" << parts[i].part->colour << ") and "
                               << parts[j].part->path << " (" << parts[j].part->colour << ") look alike in " << v.name;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ColourCues, ::testing::Range<std::size_t>(0, cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           std::string name = cases()[param.param].name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// The simulation hides what colour alone tells: the gems and stones drawn in their unmarked art are
// alike where the game relies on their marks.
TEST(ColourCues, WithoutTheirMarksRedAndGreenGemsLookAlikeToADeuteranopeAndInGreyAndRedAndBlueStonesInGrey) {
  auto unmarked = [](DrawList& list) {
    for (DrawItem& item : list.items)
      for (const char* base : {"art/pieces/gem", "art/pieces/disc"})
        if (item.image.str().starts_with(std::string(base) + "_")) item.image = std::string(base) + ".svg";
  };
  const Case gems{"gems", {{62, "zoom62/board/b1", "red", ""}, {62, "zoom62/board/b13", "green", ""}}};
  std::vector<Painted> g = paint_parts(gems, unmarked);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_LT(clearly_different(g[0].canvas, g[1].canvas, kVisions[1]), kApart);
  EXPECT_LT(clearly_different(g[0].canvas, g[1].canvas, kVisions[2]), kApart);
  const Case stones{"stones", {{12, "zoom12/lock/b1", "red", ""}, {12, "zoom12/lock/b2", "blue", ""}}};
  std::vector<Painted> s = paint_parts(stones, unmarked);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_LT(clearly_different(s[0].canvas, s[1].canvas, kVisions[2]), kApart);
}

}  // namespace colour_cues
}  // namespace corv::testing
