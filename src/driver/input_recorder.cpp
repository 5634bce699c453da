/*
 * Turns polled input into lines of a driver script. poll() hands the wrapped input's state on
 * unchanged and, once a scene is attached, records keys at once and a press with its release as
 * one tap, tap-at or drag. add() puts a wait in front of a command, measured from end_time_, which
 * the following poll moves forward. script() joins the lines and save() writes them out.
 */
#include "driver/input_recorder.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "driver/script.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

std::string seconds_text(double s) {
  // Rounded down to milliseconds: the driver runs whole frames until at least this much time passed.
  char buf[32];
  // Plain %.3f would round up: 1.2996 would print as 1.300, while the floor gives 1.299.
  std::snprintf(buf, sizeof buf, "%.3f", std::floor(s * 1000.0) / 1000.0);
  return buf;
}

std::string coordinate(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

}  // namespace

std::string InputRecorder::script_path(const std::string& path) {
  std::string out, name;
  auto flush = [&] {
    if (!out.empty()) out += '/';
    // Each name is quoted on its own and the slashes stay outside, so a/b c/d becomes a/"b c"/d,
    // which the script's tokenizer joins again.
    if (name.find_first_of(" \t\"\\#") == std::string::npos && !name.empty()) {
      out += name;
    } else {
      out += '"';
      for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      out += '"';
    }
    name.clear();
  };
  for (char c : path) {
    if (c == '/') flush();
    else name += c;
  }
  // The last name has no slash after it to trigger the flush.
  flush();
  return out;
}

namespace {

bool within(const Node& node, const Node* top) {
  for (const Node* n = &node; n; n = n->parent())
    if (n == top) return true;
  return false;
}

// The last collider in tree order at `world` outside `skip`'s subtree (what a dragged item was dropped on).
const BoxCollider* last_collider_at(const Node& node, Vec2 world, const Node* skip) {
  // Returning here drops the whole subtree, not just this node.
  if (!node.active_in_hierarchy() || &node == skip) return nullptr;
  const BoxCollider* found = nullptr;
  for (const auto& c : node.components())
    if (const auto* box = dynamic_cast<const BoxCollider*>(c.get());
        box && box->enabled() && box->contains_world_point(world))
      found = box;
  // A later or deeper match replaces the earlier one.
  for (const auto& child : node.children())
    if (const BoxCollider* deeper = last_collider_at(*child, world, skip)) found = deeper;
  return found;
}

}  // namespace

std::string InputRecorder::path_under(Vec2 screen, const Node* skip) const {
  const Vec2 world = scene_->screen_to_world(screen);
  const BoxCollider* hit = scene_->point_query(world);
  // The tree is searched again only when the scene's own answer lies inside the dragged subtree.
  if (hit && skip && within(hit->node(), skip)) hit = last_collider_at(scene_->root(), world, skip);
  // A hit on the root counts as no hit, so a press there is recorded by coordinates.
  if (!hit || !hit->node().parent()) return {};
  return hit->node().path();
}

void InputRecorder::add(const std::string& command, double now) {
  // The gap is negative when a key was recorded while the pointer was held, since pointer commands
  // are timed from the press. No wait is written then.
  const double gap = now - end_time_;
  if (gap > 0.0005) lines_.push_back("wait " + seconds_text(gap));
  lines_.push_back(command);
  ending_ = true;
}

InputState InputRecorder::poll() {
  const InputState s = inner_.poll();
  if (!scene_) return s;
  const double now = scene_->time();
  // The first command of a script runs after the start-up frame.
  if (ending_ || (end_time_ < 0 && now > 0)) {
    // With a release at 2.0, the next poll at 2.125 becomes the end time, so a key at 3.0 is
    // preceded by "wait 0.875".
    end_time_ = now;
    ending_ = false;
  }
  if (s.back_pressed) add("key back", now);
  for (const std::string& key : focus_key_names(s.keys)) add("key " + key, now);
  if (s.pressed) {
    pressing_ = true;
    pressed_path_ = path_under(s.pointer, nullptr);
    pressed_at_ = s.pointer;
    press_time_ = now;
  }
  if (s.released && pressing_) {
    pressing_ = false;
    // Looked up again by path, because a pointer kept since the press would dangle if the node had
    // been destroyed meanwhile.
    const Node* pressed = pressed_path_.empty() ? nullptr : scene_->root().find(pressed_path_);
    const std::string released_path = path_under(s.pointer, pressed);
    // A shift of (3, 4) is 5 long and stays a tap, while (6, 8) is 10 long and can be a drag.
    const bool moved = std::hypot(s.pointer.x - pressed_at_.x, s.pointer.y - pressed_at_.y) > 8;
    std::string command;
    if (pressed_path_.empty()) {
      const Vec2 world = scene_->screen_to_world(pressed_at_);
      command = "tap-at " + coordinate(world.x) + " " + coordinate(world.y);
    } else if (moved && !released_path.empty() && released_path != pressed_path_) {
      command = "drag " + script_path(pressed_path_) + " " + script_path(released_path);
    } else {
      command = "tap " + script_path(pressed_path_);
    }
    add(command, press_time_);
  }
  return s;
}

std::string InputRecorder::script() const {
  std::string out = "# recorded by corvanth --record\n";
  for (const auto& l : lines_) out += l + "\n";
  // The time played after the last command.
  if (scene_ && end_time_ >= 0 && !ending_ && scene_->time() - end_time_ > 0.0005)
    out += "wait " + seconds_text(scene_->time() - end_time_) + "\n";
  return out;
}

bool InputRecorder::save(const std::string& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // A failed open skips the write and ends in the same error branch as a failed write.
  if (out) out << script();
  if (!out) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace corv
