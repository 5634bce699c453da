/*
 * Sits between the real input and the game, and draws a debugging overlay on the bound scene. Each
 * poll passes the input on while noting the overlay and reload keys and the pointer's world
 * position, which the drawing later uses to find the collider underneath. The panel's text comes
 * from the game's state fields and from a search for the next useful step. Model, search and
 * cached step belong to one scene, so bind() must be called again whenever the scene is replaced.
 */
#include "app/dev_tools.h"

#include <cmath>
#include <cstdio>

#include "app/progress/next_step.h"
#include "app/progress/progress_model.h"
#include "app/progress/progress_search.h"
#include "platform/content/state_fields.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

constexpr Color kOutline{0.25f, 0.95f, 1.0f, 0.9f};
constexpr Color kTrigger{1.0f, 0.35f, 0.9f, 0.9f};  // overlap-only colliders
constexpr Color kUnder{1.0f, 0.85f, 0.2f, 1.0f};    // the one under the pointer
constexpr Color kPanel{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Color kInk{0.9f, 1.0f, 0.9f, 1.0f};
constexpr float kLine = 24, kFont = 18, kPanelWidth = 860;

// Draws four filled strips that lie inside the rectangle: at x 0 and width 100 the right one
// covers 98 to 100.
void outline(DrawItems& out, const Rect& r, Color c) {
  const float t = 2;
  for (const Rect& side : {Rect{r.x, r.y, r.w, t}, Rect{r.x, r.y + r.h - t, r.w, t}, Rect{r.x, r.y, t, r.h},
                           Rect{r.x + r.w - t, r.y, t, r.h}}) {
    DrawItem item;
    item.kind = DrawItem::Kind::rect;
    item.local = side;
    item.color = c;
    out.push_back(item);
  }
}

void collect_colliders(const Node& node, std::vector<const BoxCollider*>& out) {
  // An inactive node hides its whole subtree, so its children are not visited.
  if (!node.active_self()) return;
  for (const auto& c : node.components())
    if (auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && box->enabled() && !box->destroyed()) out.push_back(box);
  for (const auto& child : node.children()) collect_colliders(*child, out);
}

std::string number(float v) {
  char buf[32];
  // Small values are set to 0 first, since "%.0f" would print -0.3 as "-0".
  std::snprintf(buf, sizeof buf, "%.0f", std::abs(v) < 0.5f ? 0.0f : v);
  return buf;
}

}  // namespace

DevTools::DevTools(Input& inner) : inner_(inner) {}
DevTools::~DevTools() = default;

void DevTools::bind(Scene& scene, const StateFields* fields) {
  scene_ = &scene;
  fields_ = fields;
  // The search was made from the model, so it goes first. Clearing the key as well forces a new
  // step for the new scene.
  search_.reset();
  model_.reset();
  step_key_.clear();
}

std::string DevTools::next_step() const {
  if (!scene_) return "-";
  if (!model_) {  // built when first shown: the boards' searches take a moment
    auto* self = const_cast<DevTools*>(this);
    self->model_ = std::make_unique<ProgressModel>(build_progress_model(*scene_));
    self->search_ = std::make_unique<ProgressSearch>(*model_);
  }
  if (!model_->is_game) return "-";
  // The step is worked out again only when the game's facts differ from those of the last answer;
  // otherwise drawing each frame would repeat the search.
  const std::string key = state_of_game(*search_, *scene_).facts.to_string();
  if (key != step_key_) {
    step_key_ = key;
    step_ = next_useful_step(*search_, *scene_);
  }
  return step_;
}

InputState DevTools::poll() {
  InputState in = inner_.poll();
  if (in.overlay_pressed) on_ = !on_;
  // Stays set until take_reload() fetches it, so a press is not lost between two polls.
  if (in.reload_pressed) reload_ = true;
  if (scene_) pointer_world_ = scene_->screen_to_world(in.pointer);
  return in;
}

bool DevTools::take_reload() {
  const bool r = reload_;
  reload_ = false;
  return r;
}

std::string DevTools::field_text(const char* name) const {
  // An unknown name, or no fields at all, gives an empty text, which callers treat as "not in this
  // game".
  const StateField* f = fields_ ? fields_->find(name) : nullptr;
  return f ? show_state_value(f->value()) : std::string();
}

std::vector<std::string> DevTools::lines() const {
  std::vector<std::string> out{"F3 overlay   F5 reload"};
  if (!scene_) return out;
  std::string under = "-";
  if (BoxCollider* hit = scene_->point_query(pointer_world_)) under = hit->node().path();
  out.push_back("pointer " + number(pointer_world_.x) + ", " + number(pointer_world_.y) + "   node " + under);

  std::string room = "Bg" + field_text("current_bg");
  std::string view = "-";
  if (field_text("zoom") == "true") view = "zoom" + field_text("current_zoom");
  if (field_text("inner_open") == "true") view += "  inner" + field_text("current_inner_num");
  if (field_text("menu_open") == "true") view += "  (menu open)";
  // Without a current_bg field the text so far would be a bare "Bg", so a dash replaces it.
  if (!fields_ || !fields_->find("current_bg")) room = "-";
  out.push_back("room " + room + "   view " + view);

  // The gates, four to a line so each fits the panel.
  std::string gates;
  int on_line = 0;
  for (const char* g : kGates) {
    const std::string v = field_text(g);
    if (v.empty() || v == "null") continue;  // not in this game, or not now (no puzzle open)
    gates += (on_line == 0 ? "" : "  ") + std::string(g) + " " + v;
    // Skipped gates do not count: six shown gates make one line of four and one of two.
    if (++on_line == 4) {
      out.push_back(gates);
      gates.clear();
      on_line = 0;
    }
  }
  if (!gates.empty()) out.push_back(gates);
  out.push_back("next: " + next_step());
  return out;
}

void DevTools::emit_draw(DrawItems& out) {
  if (!on_ || !scene_) return;
  std::vector<const BoxCollider*> colliders;
  collect_colliders(scene_->root(), colliders);
  const BoxCollider* under = scene_->point_query(pointer_world_);
  // The collider under the pointer takes its colour before the overlap-only test, so a trigger
  // there is highlighted too.
  for (const BoxCollider* c : colliders)
    outline(out, c->world_bounds(), c == under ? kUnder : c->overlap_only ? kTrigger : kOutline);

  const std::vector<std::string> text = lines();
  const Vec2 ref = scene_->scaler().reference_size;
  // Four lines give 4 * 24 + 12 = 108: the text plus a margin of 6 above and below.
  const float h = kLine * static_cast<float>(text.size()) + 12;
  DrawItem panel;
  panel.kind = DrawItem::Kind::rect;
  // The origin is the centre of the reference size and y grows upwards, so this box touches the
  // top left corner.
  panel.local = {-ref.x / 2, ref.y / 2 - h, kPanelWidth, h};
  panel.color = kPanel;
  out.push_back(panel);
  // Each text box is placed by its lower edge, hence one line height below the margin; later lines
  // step down from there.
  float y = ref.y / 2 - 6 - kLine;
  for (const std::string& line : text) {
    DrawItem item;
    item.kind = DrawItem::Kind::text;
    item.align = TextAlign::left;
    item.local = {-ref.x / 2 + 10, y, kPanelWidth - 20, kLine};
    item.text = line;
    item.font_size = kFont;
    item.color = kInk;
    out.push_back(std::move(item));
    y -= kLine;
  }
}

}  // namespace corv
