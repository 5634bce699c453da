/*
 * Shows the current request of queue_ as a modal panel and turns presses into its result. layout()
 * is rebuilt from that request on every use, so drawing, hit tests and scripted presses share the
 * same rectangles. Pointer input through take_input and scripts through press_button both end in
 * activate, which steps a picker field or pops the request and runs its callback. Besides the
 * queue, only pressed_ lasts between calls, from a press to its release.
 */
#include "backends/sdl/sdl_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace corv {

namespace {

constexpr Color kBackdrop{0, 0, 0, 0.55f};
constexpr Color kPanel{0.96f, 0.94f, 0.90f, 1};
constexpr Color kInk{0.12f, 0.12f, 0.14f, 1};
constexpr Color kButton{0.22f, 0.42f, 0.72f, 1};
constexpr Color kButtonInk{1, 1, 1, 1};
constexpr Vec2 kPanelSize{720, 380};

DrawItem rect_item(const Rect& r, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::rect;
  item.local = r;
  item.color = c;
  return item;
}

DrawItem text_item(const Rect& r, const std::string& text, float size, Color c) {
  DrawItem item;
  item.kind = DrawItem::Kind::text;
  item.local = r;
  item.text = text;
  item.font_size = size;
  item.color = c;
  return item;
}

Rect centred(Vec2 centre, Vec2 size) { return {centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }

std::string two_digits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

std::vector<SdlDialogs::Button> SdlDialogs::layout() const {
  std::vector<Button> out;
  if (queue_.empty()) return out;
  const Request& r = *queue_.current();
  // The panel spans y from -190 to 190, so the row lies at -130, opposite the title at 145.
  const float row = -kPanelSize.y / 2 + 60;
  if (r.kind == Kind::message) {
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i)
      if (!r.buttons[static_cast<std::size_t>(i)].empty()) shown.push_back(i);
    const float step = 230;
    // Centres the row for the labels in use: two buttons stand at -115 and 115, three at -230, 0
    // and 230.
    float x = -step * static_cast<float>(shown.size() - 1) / 2;
    for (int i : shown) {
      const std::string& label = r.buttons[static_cast<std::size_t>(i)];
      out.push_back({label, label, centred({x, row}, {210, 70})});
      x += step;
    }
    return out;
  }
  std::vector<std::string> fields =
      r.kind == Kind::date ? std::vector<std::string>{"day", "month", "year"} : std::vector<std::string>{"hour", "minute"};
  const float step = 200;
  float x = -step * static_cast<float>(fields.size() - 1) / 2;
  for (const std::string& f : fields) {
    out.push_back({f + "+", "+", centred({x, 100}, {90, 56})});
    out.push_back({f + "-", "-", centred({x, -30}, {90, 56})});
    x += step;
  }
  out.push_back({"Cancel", "Cancel", centred({-130, row}, {210, 70})});
  out.push_back({"OK", "OK", centred({130, row}, {210, 70})});
  return out;
}

std::optional<Rect> SdlDialogs::button_rect(std::string_view id) const {
  for (const Button& b : layout())
    if (b.id == id) return b.rect;
  return std::nullopt;
}

std::vector<std::string> SdlDialogs::open_buttons() const {
  std::vector<std::string> out;
  for (const Button& b : layout()) out.push_back(b.id);
  return out;
}

bool SdlDialogs::press_button(const std::string& id) {
  // activate reads the current request unchecked, so an id not on screen, or no open dialog, is
  // turned away first.
  if (!button_rect(id)) return false;
  activate(id);
  return true;
}

std::optional<DialogDate> SdlDialogs::shown_date() const {
  const Request* r = queue_.current();
  if (!r || r->kind != Kind::date) return std::nullopt;
  return r->date;
}

std::optional<DialogTime> SdlDialogs::shown_time() const {
  const Request* r = queue_.current();
  if (!r || r->kind != Kind::time) return std::nullopt;
  return r->time;
}

void SdlDialogs::emit_draw(DrawItems& out) {
  if (queue_.empty()) return;
  const Request& r = *queue_.current();
  out.push_back(rect_item(centred({0, 0}, {4000, 4000}), kBackdrop));
  out.push_back(rect_item(centred({0, 0}, kPanelSize), kPanel));
  out.push_back(text_item(centred({0, kPanelSize.y / 2 - 45}, {kPanelSize.x - 60, 50}), r.title, 34, kInk));
  if (r.kind == Kind::message) {
    out.push_back(text_item(centred({0, 35}, {kPanelSize.x - 80, 160}), r.message, 26, kInk));
  } else {
    std::vector<std::string> values;
    if (r.kind == Kind::date)
      values = {two_digits(r.date.day), two_digits(r.date.month), std::to_string(r.date.year)};
    else
      values = {two_digits(r.time.hour), two_digits(r.time.minute)};
    // Step, start and field order must match layout(), so that each number stands between its own
    // + and -: a date's at x -200, 0 and 200, a time's at -100 and 100.
    const float step = 200;
    float x = -step * static_cast<float>(values.size() - 1) / 2;
    for (const std::string& v : values) {
      out.push_back(text_item(centred({x, 35}, {180, 60}), v, 40, kInk));
      x += step;
    }
  }
  for (const Button& b : layout()) {
    out.push_back(rect_item(b.rect, kButton));
    out.push_back(text_item(b.rect, b.label, 28, kButtonInk));
  }
}

bool SdlDialogs::take_input(const InputState& input, Vec2 world) {
  if (queue_.empty()) {
    // Forgets a press whose dialog has gone, so its release cannot count for a later one.
    pressed_.clear();
    return false;
  }
  auto hit = [&]() -> std::string {
    for (const Button& b : layout())
      if (b.rect.contains(world)) return b.id;
    return {};
  };
  // The press is handled before the release, so a click that begins and ends within one poll still
  // works. Both must fall on the same id; sliding off the button cancels the click.
  if (input.pressed) pressed_ = hit();
  if (input.released) {
    const std::string under = hit();
    const std::string was = pressed_;
    pressed_.clear();
    if (!under.empty() && under == was) activate(under);
  }
  // The release above may have popped the last request, hence the second empty check. Back cancels
  // a picker but leaves a message open.
  if (input.back_pressed && !queue_.empty() && queue_.current()->kind != Kind::message) activate("Cancel");
  return true;
}

template <class F>
void SdlDialogs::run_callback(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_.error(std::string("dialog callback failed: ") + e.what());
  }
}

// Day, month, hour and minute wrap without carrying: December plus one is January of the same
// year. The year stops at 1 and 9999 instead.
void SdlDialogs::step_field(Request& r, const std::string& field, int delta) {
  auto wrap = [](int v, int lo, int hi) { return v < lo ? hi : v > hi ? lo : v; };
  if (field == "day") r.date.day = wrap(r.date.day + delta, 1, days_in_month(r.date.year, r.date.month));
  if (field == "month") r.date.month = wrap(r.date.month + delta, 1, 12);
  if (field == "year") r.date.year = std::clamp(r.date.year + delta, 1, 9999);
  // The new month may be shorter, so this follows the change: 31 January stepped to February 2023
  // becomes the 28th, and stays 28 on the way to March.
  if (field == "month" || field == "year") r.date.day = std::min(r.date.day, days_in_month(r.date.year, r.date.month));
  if (field == "hour") r.time.hour = wrap(r.time.hour + delta, 0, 23);
  if (field == "minute") r.time.minute = wrap(r.time.minute + delta, 0, 59);
}

// Needs an open dialog. A finished request is popped into a local before its callback runs, so it
// has left the queue by then; r must not be used after the pop.
void SdlDialogs::activate(const std::string& id) {
  Request& r = *queue_.current();
  if (r.kind == Kind::message) {
    const int i = queue_.button_index(id);
    if (i < 0) return;
    Request done = queue_.pop();
    if (done.on_button) run_callback([&] { done.on_button(i); });
    return;
  }
  if (id == "OK" || id == "Cancel") {
    Request done = queue_.pop();
    const bool ok = id == "OK";
    if (done.kind == Kind::date && done.on_date)
      run_callback([&] { done.on_date(ok ? std::optional<DialogDate>(done.date) : std::nullopt); });
    if (done.kind == Kind::time && done.on_time)
      run_callback([&] { done.on_time(ok ? std::optional<DialogTime>(done.time) : std::nullopt); });
    return;
  }
  // A field id is the name plus one sign: "month-" steps "month" by -1.
  if (id.size() > 1) step_field(r, id.substr(0, id.size() - 1), id.back() == '+' ? 1 : -1);
}

}  // namespace corv
