#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "backends/headless/standin_ads.h"
#include "backends/headless/standin_ads_core.h"
#include "platform/content/state_fields.h"
#include "platform/services/local_clock.h"

namespace corv {

// ---- the overlay ------------------------------------------------------------------------------

namespace {

using Format = StandInAds::Format;

constexpr Color kBackdrop{0.05f, 0.05f, 0.08f, 0.92f};
constexpr Color kCard{0.97f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr Color kTag{0.95f, 0.72f, 0.15f, 1};
constexpr Color kButton{0.22f, 0.42f, 0.72f, 1};
constexpr Color kMuted{0.55f, 0.55f, 0.58f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Rectangles are x, y, width, height. The card spans -450 to 450 by -260 to 260, centred on the
// origin.
constexpr Rect kCardRect{-450, -260, 900, 520};
// Used both to draw the control and to test the pointer, so the two cannot drift apart. It ends at
// x 430 and y 240, 20 units inside the card's edges.
constexpr Rect kCloseRect{270, 180, 160, 60};
constexpr Rect kBannerRect{-640, 310, 320, 50};

DrawItem rect_item(const Rect& r, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::rect;
  item.local = r;
  item.color = c;
  return item;
}

DrawItem text_item(const Rect& r, std::string text, float size, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::text;
  item.local = r;
  item.text = std::move(text);
  item.font_size = size;
  item.color = c;
  return item;
}

const char* card_title(Format format) {
  switch (format) {
    case Format::interstitial: return "Interstitial";
    case Format::rewarded: return "Rewarded ad";
    case Format::rewarded_interstitial: return "Rewarded interstitial";
    case Format::app_open: return "App open ad";
    case Format::banner: break;
  }
  return "";
}

// Must name the same formats that poll and finish_show pay for, or the card would promise a reward
// that never comes.
bool pays(Format format) { return format == Format::rewarded || format == Format::rewarded_interstitial; }

}  // namespace

void StandInAds::emit_draw(DrawItems& out) {
  std::lock_guard lock(core_->mutex);
  const Core& c = *core_;
  if (!c.shows()) return;
  if (!c.banners.empty()) {
    out.push_back(rect_item(kBannerRect, kTag));
    // Inset by 3 units on each side, so the tag colour behind it remains as a border.
    out.push_back(rect_item({kBannerRect.x + 3, kBannerRect.y + 3, kBannerRect.w - 6, kBannerRect.h - 6}, kCard));
    out.push_back(text_item(kBannerRect, "TEST AD  banner 320x50", 20, kInk));
  }
  if (!c.open) return;
  const Format format = c.open->format;
  const double elapsed = c.now - c.open_since;
  // Items are appended back to front, so the backdrop goes in after the banner and before the
  // card.
  out.push_back(rect_item({-700, -400, 1400, 800}, kBackdrop));
  out.push_back(rect_item(kCardRect, kCard));
  out.push_back(rect_item({-430, 190, 170, 50}, kTag));
  out.push_back(text_item({-430, 190, 170, 50}, "TEST AD", 26, kInk));
  out.push_back(text_item({-400, 60, 800, 80}, card_title(format), 48, kInk));
  out.push_back(text_item({-400, -20, 800, 50}, "A stand-in ad: no ads network, nothing real is shown.", 24, kInk));
  if (pays(format)) {
    // At 4 s of 10 this is 0.4, a bar 280 units wide out of 700. The clamp keeps it full while the
    // ad stays up after its end.
    const float done = static_cast<float>(std::clamp(elapsed / kRewardAfter, 0.0, 1.0));
    const Rect bar{-350, -140, 700, 28};
    out.push_back(rect_item(bar, kMuted));
    out.push_back(rect_item({bar.x, bar.y, bar.w * done, bar.h}, kButton));
    // Rounded up so that the count does not reach 0 early: at 9.2 s it still says 1. The label
    // changes when poll marks the reward as earned.
    const int left = static_cast<int>(std::ceil(kRewardAfter - elapsed));
    out.push_back(text_item({-400, -220, 800, 50},
                            c.open->earned ? "Reward earned" : "Reward in " + std::to_string(left) + " s", 26, kInk));
    // A paying ad can be closed from the start; closing before the end forfeits the reward.
    out.push_back(rect_item(kCloseRect, kButton));
    out.push_back(text_item(kCloseRect, "Close", 26, kWhite));
  } else if (elapsed < kCloseAfter) {
    // At 3.4 s, 1.6 s remain and the text says 2. In this branch the number is at least 1.
    const int left = static_cast<int>(std::ceil(kCloseAfter - elapsed));
    out.push_back(text_item(kCloseRect, "Close in " + std::to_string(left), 24, kMuted));
  } else {
    out.push_back(rect_item(kCloseRect, kButton));
    out.push_back(text_item(kCloseRect, "Close", 26, kWhite));
  }
}

// Returns true whenever a full-screen ad is up, whether or not the pointer hit anything, so the
// caller can keep input from what lies beneath.
bool StandInAds::take_input(const InputState& input, Vec2 world) {
  bool close_now = false;
  {
    std::lock_guard lock(core_->mutex);
    const Core& c = *core_;
    if (!c.shows() || !c.open) return false;
    const bool can_close = pays(c.open->format) || c.now - c.open_since >= kCloseAfter;
    close_now = input.released && can_close && kCloseRect.contains(world);
  }
  // Called after the block has released the mutex: close locks it again, and a std::mutex cannot
  // be locked twice by one thread.
  if (close_now) close();
  return true;
}

// ---- scripts -----------------------------------------------------------------------------------

namespace {

// Accepts only a finite number that fills the whole text, so "3s" and "inf" fail. A leading plus
// is skipped by hand because std::from_chars does not take one.
bool parse_double(const std::string& text, double& out) {
  const char* b = text.data() + (text.starts_with('+') ? 1 : 0);
  const char* e = text.data() + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

}  // namespace

bool StandInAds::command(const std::vector<std::string>& w, std::string& problem) {
  // The word count must match exactly. A pattern word without characters is not compared, so that
  // position takes any argument.
  const auto is = [&](std::initializer_list<const char*> words) {
    if (w.size() != words.size()) return false;
    std::size_t i = 0;
    for (const char* word : words) {
      if (*word && w[i] != word) return false;
      ++i;
    }
    return true;
  };
  double number = 0;
  if (is({"fill", "on"})) { set_fill(true); return true; }
  if (is({"fill", "off"})) { set_fill(false); return true; }
  if (is({"fill", "pattern", ""})) {
    if (set_fill_pattern(w[2])) return true;
    problem = "ads fill pattern needs digits 0 and 1 (1 fills), not " + w[2];
    return false;
  }
  if (is({"fill", "seed", "", ""})) {
    double seed = 0;
    // The seed must be a whole number of at least 0, and the percentage becomes a share: "fill
    // seed 7 25" sets a rate of 0.25.
    if (parse_double(w[2], seed) && seed >= 0 && seed == std::floor(seed) && parse_double(w[3], number) &&
        number >= 0 && number <= 100) {
      set_fill_random(static_cast<std::uint32_t>(seed), number / 100);
      return true;
    }
    problem = "ads fill seed needs a seed and a fill rate in percent";
    return false;
  }
  if (is({"delay", ""})) {
    if (parse_double(w[1], number) && number >= 0) {
      set_load_delay(number);
      return true;
    }
    problem = "ads delay needs SECONDS";
    return false;
  }
  if (is({"watch"}) || is({"close"})) {
    // With no ad open both calls return false, which is reported as a problem so that a script
    // expecting an ad does not carry on unnoticed.
    if (w[0] == "watch" ? watch() : close()) return true;
    problem = "expected an open ad but found none";
    return false;
  }
  if (is({"app", "background"}) || is({"app", "foreground"})) {
    set_app_state(w[1] == "background" ? AppState::background : AppState::foreground);
    return true;
  }
  if (is({"clock", ""})) {
    if (!core_->clock) {
      problem = "this build's local clock cannot be moved";
      return false;
    }
    if (parse_double(w[1], number)) {
      core_->clock->advance(number);
      return true;
    }
    problem = "ads clock needs +SECONDS";
    return false;
  }
  problem = "unknown ads command (fill on|off|pattern BITS|seed N PERCENT, delay S, watch, close, "
            "app background|foreground, clock +S)";
  return false;
}

// The getters run when a field is read, not now, and hold `this`, so the fields must not be read
// after this object is gone. Each one locks separately, so a set of fields is not one snapshot.
// The shown count for banners stays 0, since only full-screen ads go through present.
void StandInAds::add_state_fields(StateFields& fields) const {
  for (int i = 0; i < kFormats; ++i) {
    const auto format = static_cast<Format>(i);
    fields.add(std::string("ads_requested_") + format_name(format), [this, format] { return Json(requested(format)); });
    fields.add(std::string("ads_shown_") + format_name(format), [this, format] { return Json(shown(format)); });
  }
  fields.add("ads_open", [this] { return Json(open_format()); });
  fields.add("ads_banner", [this] { return Json(banner_showing()); });
}

}  // namespace corv
