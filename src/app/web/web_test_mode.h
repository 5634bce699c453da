#pragma once
// Questions the page's test mode asks the running game, as one JSON request and one JSON reply:
//   {"op":"locate","path":P}  -> {"x":..,"y":..} the centre of the node's live collider in canvas
//                                 pixels (from the top-left), or {"error":..}
//   {"op":"active","path":P}  -> {"active":bool,"exists":bool} and "text" when the node has a label
//   {"op":"set_active","path":P,"active":bool} -> the node shown or hidden, as the game does it
//   {"op":"log","since":N}    -> {"lines":[[level,text],...],"count":M} the lines from N on
//   {"op":"state"}            -> the scene's state fields
//   {"op":"expect_state","name":N,"value":V} -> {"holds":bool,"problem":..} a script's `expect state N V`
//   {"op":"open_url","address":A} -> the game opens A as it opens every address
//   {"op":"frame_stats","reset":bool} -> {"frames","mean_ms","median_ms","max_ms"} script time of
//                                 whole frames
// A request that is not a JSON object, is nested deeper than kMaxJsonDepth or has a key of the wrong
// type is answered with {"error":..}.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace corv {

class Scene;
class StateFields;

// Milliseconds of script time per frame (input, game step, drawing), since the last reset.
struct FrameStats {
  std::uint64_t frames = 0;
  double total_ms = 0, max_ms = 0;
  std::vector<double> samples;  // the latest kMaxSamples frames, for the median
  static constexpr std::size_t kMaxSamples = 100000;
  void add(double ms) {
    ++frames;
    total_ms += ms;
    max_ms = std::max(max_ms, ms);
    if (samples.size() < kMaxSamples) samples.push_back(ms);
  }
  double median() const;
};

std::string answer_test_query(Scene& scene, const StateFields& engine, const StateFields* game, FrameStats& stats,
                              const std::string& request);

}  // namespace corv
