/*
 * Fills Global's inner_arr from the comma lists set in the scene and, when an item is pressed,
 * looks for that item in the table to swap the room for a close-up. on_start has to run before
 * open_inner_view can find a match, since the table is what links the two. Opening also records
 * the view's number, the pressed picture and inner_open in the shared state.
 */
#include "exploration/Container_Zoom.h"

#include <array>

#include "core/Global.h"
#include "core/condition_list.h"
#include "platform/content/content_error.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace corv {

const std::string& Container_Zoom::inner(int i) const {
  const std::array<const std::string*, kInnerViews> texts{&inner1, &inner2, &inner3, &inner4, &inner5,
                                                          &inner6, &inner7, &inner8, &inner9, &inner10};
  return *checked_at(texts, i - 1, "inner view");
}

// With inner2 = "7,3,12", entry 2 becomes {"7", "3", "12"}: item 7, clues 3 and 12. Pieces are
// appended, so an entry must be empty beforehand for its first piece to be the item number.
void Container_Zoom::on_start() {
  auto& lists = global_of(node()).S().inner_arr;
  for (int i = 1; i <= kInnerViews; ++i)
    if (!inner(i).empty())
      for (std::string& piece : split(inner(i), ','))
        checked_at(lists, i, "inner_arr entry").push_back(std::move(piece));
}

bool open_inner_view(Global& g, Node& picture, int item) {
  Global::Shared& s = g.S();
  if (s.inner_open) return false;
  Log& log = g.scene().log();
  // Entry 0 is skipped because views count from 1. The first entry listing the item wins.
  for (std::size_t i = 1; i < s.inner_arr.size(); ++i) {
    const std::vector<std::string>& list = s.inner_arr[i];
    if (list.empty()) continue;
    log.debug("current...inner..." + list[0] + "...drag_val..." + std::to_string(item));
    if (parse_int(list[0], "inner view item number") != item) continue;
    for (std::size_t k = 1; k < list.size(); ++k) {
      const int clue = parse_int(list[k], "inner view clue number");
      checked_at(s.seen_arr, clue, "seen_arr index") = true;
      log.debug("inner...true......" + std::to_string(clue));
    }
    if (!g.zoom_container) throw content_error("Global.zoom_container is not set");
    Node& root = g.node().root();
    Node& container = *g.zoom_container;
    s.current_inner_num = static_cast<int>(i);
    picture.set_active(false);
    s.current_inner_box = &picture;
    s.inner_open = true;
    root.require("Menu").set_active(false);
    // current_zoom 0 means there is no zoom view to hide.
    if (s.current_zoom != 0)
      if (Node* view = container.find("zoom" + std::to_string(s.current_zoom))) view->set_active(false);
    root.require("Bg" + std::to_string(s.current_bg)).set_active(false);
    root.require("inventory/left_arw").set_active(false);
    root.require("inventory/right_arw").set_active(false);
    container.require("zoom_close").set_active(true);
    container.require("ibg").set_active(true);
    container.require("inner" + std::to_string(i)).set_active(true);
    return true;
  }
  return false;
}

}  // namespace corv
