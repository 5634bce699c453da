/*
 * Turns one JSON request about the running scene into one line of JSON text. answer_test_query
 * parses the request and passes an object on to answer, which picks a branch by "op" and builds
 * the reply from the scene, the state fields or the frame statistics. JSON exceptions raised in
 * answer by mistyped keys are caught by its caller and become error replies. Most ops only read,
 * but set_active, open_url and a frame_stats reset act on the game or its counters.
 */
#include "app/web/web_test_mode.h"

#include <algorithm>
#include <cstdint>

#include "driver/scene_state.h"
#include "driver/state_reader.h"
#include "platform/base/json.h"
#include "platform/scene/collision.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/services/app_services.h"
#include "platform/widgets/text_label.h"

namespace corv {

namespace {

Node* find(Scene& scene, const std::string& path) { return path.empty() ? &scene.root() : scene.root().find(path); }

Json locate(Scene& scene, const std::string& path) {
  Node* node = find(scene, path);
  if (!node) return {{"error", "no node " + path}};
  if (!node->active_in_hierarchy()) return {{"error", path + " is inactive"}};
  BoxCollider* box = live_collider_in(*node);
  // The offset goes through the node's world matrix, so the point follows the node's transform;
  // with no live collider the node's own position stands in, and "collider" tells the two cases
  // apart.
  const Vec2 world = box ? box->node().world_matrix().apply(box->offset) : node->world_position().xy();
  const Vec2 screen = scene.world_to_screen(world);
  return {{"x", screen.x}, {"y", screen.y}, {"collider", box != nullptr}};
}

std::string error_reply(const std::string& message) {
  // Bytes that are not valid UTF-8 are replaced, since dump would otherwise throw, and some
  // callers are outside any try block.
  return Json{{"error", message}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json answer(Scene& scene, const StateFields& engine, const StateFields* game, FrameStats& stats, const Json& q) {
  const std::string op = q.value("op", "");
  const std::string path = q.value("path", "");
  Json out;
  if (op == "locate") {
    out = locate(scene, path);
  } else if (op == "active") {
    Node* node = find(scene, path);
    // A missing node is an answer here, not an error: both values are false.
    out = {{"active", node && node->active_in_hierarchy()}, {"exists", node != nullptr}};
    if (const TextLabel* label = node ? node->get_component<TextLabel>() : nullptr) out["text"] = label->text;
  } else if (op == "set_active") {
    Node* node = find(scene, path);
    if (!node) {
      out = {{"error", "no node " + path}};
    } else {
      node->set_active(q.value("active", true));
      // Read back from the hierarchy, so this stays false after a request for true while a parent
      // is inactive.
      out = {{"active", node->active_in_hierarchy()}};
    }
  } else if (op == "log") {
    const auto& lines = scene.log().lines();
    std::uint64_t since = 0;
    if (q.contains("since")) {
      // A whole number from 0, which the reader keeps unsigned; a float may be beyond any integer.
      if (!q["since"].is_number_unsigned()) return {{"error", "bad request: since must be a whole number from 0"}};
      since = q["since"].get<std::uint64_t>();
    }
    Json list = Json::array();
    for (std::uint64_t i = since; i < lines.size(); ++i) {
      const LogLine& line = lines[static_cast<std::size_t>(i)];
      list.push_back({level_name(line.level), line.text});
    }
    out = {{"lines", list}, {"count", lines.size()}};
  } else if (op == "state") {
    out = scene_state_json(scene, engine, game);
  } else if (op == "expect_state") {
    std::string problem;
    const bool holds = StateReader(scene, engine, game).expect(q.value("name", ""), q.value("value", ""), problem);
    out = {{"holds", holds}, {"problem", problem}};
  } else if (op == "open_url") {
    // The game's own way of opening an address (in the web build: the page's window-open line).
    if (AppServices* app = scene.services().app) app->open_url(q.value("address", ""));
    out = {{"opened", true}};
  } else if (op == "frame_stats") {
    out = {{"frames", stats.frames},
           {"mean_ms", stats.frames ? stats.total_ms / static_cast<double>(stats.frames) : 0.0},
           {"median_ms", stats.median()},
           {"max_ms", stats.max_ms}};
    // Cleared only after the reply has taken its numbers, so a reset request still reports the
    // frames before it.
    if (q.value("reset", false)) stats = {};
  } else {
    out = {{"error", "unknown op " + op}};
  }
  return out;
}

}  // namespace

double FrameStats::median() const {
  if (samples.empty()) return 0;
  // nth_element reorders its input, so it works on a copy.
  std::vector<double> v = samples;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  if (v.size() % 2) return *mid;
  // For 4, 1, 3, 2 mid holds 3, the largest value before it is 2, and the median is 2.5.
  return (*mid + *std::max_element(v.begin(), mid)) / 2;
}

std::string answer_test_query(Scene& scene, const StateFields& engine, const StateFields* game, FrameStats& stats,
                              const std::string& request) {
  Json q;
  try {
    q = parse_json_strict(request);
  } catch (const JsonTooDeep& e) {
    return error_reply(e.what());
  } catch (const Json::exception&) {
    return error_reply("not valid JSON");
  }
  if (!q.is_object()) return error_reply("not a JSON object");
  try {
    return answer(scene, engine, game, stats, q).dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const Json::exception& e) {
    // A key of the wrong type ("since": "x").
    return error_reply(std::string("bad request: ") + e.what());
  }
}

}  // namespace corv
