/*
 * Looks through a loaded scene for the nodes and components that the popup, its carousel and the
 * completion page rely on, and appends a problem to the caller's list for what it finds lacking.
 * Both entry points first collect their components from the whole tree with find_all, and a scene
 * without them adds nothing. Checking mostly carries on after a finding, so one run can report
 * several problems.
 */
#include "promo/promo_checks.h"

#include <string>

#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "promo/Android_Game_Popup.h"
#include "promo/GameComplete.h"
#include "promo/swipe.h"

namespace corv {

namespace {

template <class T>
void require_component(const Node& node, const char* what, std::vector<LoadProblem>& problems) {
  if (!node.get_component<T>()) problems.push_back(problem_at(node, "", std::string("needs ") + what));
}

// Walks the tree depth first, a node's own components before those of its children, and appends to
// `out` without clearing it. The dynamic_cast also accepts classes derived from T.
template <class T>
void find_all(Node& node, std::vector<T*>& out) {
  for (const auto& c : node.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : node.children()) find_all(*child, out);
}

// Page numbers start at 1 and are tied to the name: "game3" must carry a Property whose val is 3.
// A missing page is reported once and its parts are passed over.
void check_pages(const Node& content, std::vector<LoadProblem>& problems) {
  for (int i = 1; i <= Android_Game_Popup::kPages; ++i) {
    const Node* page = content.find_child("game" + std::to_string(i));
    if (!page) {
      problems.push_back(problem_at(content, "", "needs the page \"game" + std::to_string(i) + "\""));
      continue;
    }
    if (const auto* property = page->get_component<Property>()) {
      if (property->val != i)
        problems.push_back(problem_at(*page, "Property.val", "must be the page number " + std::to_string(i)));
    } else {
      problems.push_back(problem_at(*page, "", "needs a Property whose val is the page number"));
    }
    // These are the four children swipe fades; it passes over a missing one silently, so the gap
    // is reported here.
    for (const char* part : {"bg", "game_icon", "play_web", "playstore"}) {
      if (!check_required_path(*page, part, problems)) continue;
      require_component<UiImage>(page->require(part), "an Image", problems);
    }
  }
}

}  // namespace

void check_popup(Scene& scene, std::vector<LoadProblem>& problems) {
  std::vector<Android_Game_Popup*> popups;
  find_all(scene.root(), popups);
  for (Android_Game_Popup* popup : popups)
    if (!popup->Game_Container)
      problems.push_back(
          problem_at(popup->node(), "Android_Game_Popup.Game_Container", "must refer to the pages' parent"));

  Node* content = scene.root().find("Game_Popup/Scroll View/Viewport/Content");
  // A scene that lacks the popup's content or component is not treated as a problem; the carousel
  // checks simply do not apply.
  if (!content || popups.empty()) return;
  auto* carousel = content->get_component<swipe>();
  if (!carousel) {
    problems.push_back(problem_at(*content, "", "needs the carousel (swipe)"));
    return;
  }
  check_pages(*content, problems);
  // swipe::on_update throws with fewer than two colours, and likewise without a usable scroll bar,
  // so both are caught here before the carousel runs.
  if (carousel->colors.size() < 2)
    problems.push_back(problem_at(*content, "swipe.colors", "needs two colours (normal, selected)"));
  if (!carousel->scrollbar || !carousel->scrollbar->get_component<ScrollBar>())
    problems.push_back(problem_at(*content, "swipe.scrollbar", "must refer to an object with a ScrollBar"));
  if (!carousel->imageContent) {
    problems.push_back(problem_at(*content, "swipe.imageContent", "must refer to the tabs' parent"));
  } else {
    const Node& tabs = *carousel->imageContent;
    // Tabs and pages are matched by position. With six tabs and five pages, a press on the sixth
    // would make WhichBtnClicked throw.
    if (tabs.child_count() != content->child_count())
      problems.push_back(problem_at(tabs, "",
                                    "needs one tab per page (" + std::to_string(content->child_count()) + "), has " +
                                        std::to_string(tabs.child_count())));
    for (const auto& tab : tabs.children()) {
      require_component<UiImage>(*tab, "an Image (the tab's colour)", problems);
      require_component<Button>(*tab, "a Button bound to WhichBtnClicked", problems);
    }
  }
  if (!carousel->starting_Button)
    problems.push_back(problem_at(*content, "swipe.starting_Button", "must refer to the tab used at opening"));
  // Climbs from Content over Viewport and Scroll View to Game_Popup, testing each parent, the same
  // way swipe::on_update finds the heading.
  const Node* popup =
      content->parent() && content->parent()->parent() ? content->parent()->parent()->parent() : nullptr;
  const Node* heading = popup ? popup->find_child("Game_Type") : nullptr;
  if (popup && (!heading || !heading->get_component<TextLabel>()))
    problems.push_back(problem_at(*popup, "", "needs the heading \"Game_Type\" (a Text)"));
}

void check_completion_page(Scene& scene, std::vector<LoadProblem>& problems) {
  std::vector<GameComplete*> pages;
  find_all(scene.root(), pages);
  for (GameComplete* page : pages) {
    // The component is looked up after the path is known to exist. Without a TextLabel the page
    // would start but leave the score unwritten.
    if (check_required_path(page->node(), "Score", problems))
      require_component<TextLabel>(page->node().require("Score"), "a Text", problems);
    // GetGamesIcones uses the same numbering, entry 0 on "game1" up to entry 3 on "game4", and
    // passes over a missing image or button without a message.
    for (int i = 1; i <= GameComplete::kShown; ++i) {
      const std::string slot = "game" + std::to_string(i);
      if (!check_required_path(page->node(), slot, problems)) continue;
      require_component<UiImage>(page->node().require(slot), "an Image", problems);
      require_component<Button>(page->node().require(slot), "a Button", problems);
    }
  }
}

}  // namespace corv
