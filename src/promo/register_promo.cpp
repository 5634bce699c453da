/*
 * Connects the promotion classes with the engine by registering components with their fields and
 * handlers, structure checks and state fields. Each of the three groups is added only if the
 * caller supplied its registry, so the same function serves a caller that wants just one of them.
 */
#include "promo/register_promo.h"

#include "core/Global.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "promo/Android_Game_Popup.h"
#include "promo/GameComplete.h"
#include "promo/Gjson.h"
#include "promo/promo_checks.h"
#include "promo/promo_document_checks.h"
#include "promo/swipe.h"

namespace corv {

void register_promo(GameRegistration& r) {
  if (r.components) {
    ComponentRegistry& c = *r.components;
    // The strings are separate from the C++ names: renaming a member leaves its registered name as
    // it was.
    c.add<Android_Game_Popup>("Android_Game_Popup")
        .field("Game_Container", &Android_Game_Popup::Game_Container)
        .handler("ItemClicked", &Android_Game_Popup::ItemClicked)
        .handler("popup_close_fun", &Android_Game_Popup::popup_close_fun);
    c.add<swipe>("swipe")
        .field("colors", &swipe::colors)
        .field("scrollbar", &swipe::scrollbar)
        .field("imageContent", &swipe::imageContent)
        .field("starting_Button", &swipe::starting_Button)
        .field("game_type", &swipe::game_type)
        .field("fade_radius", &swipe::fade_radius)
        .handler("pos_set", &swipe::pos_set)
        .handler("WhichBtnClicked", &swipe::WhichBtnClicked);
    c.add<GameComplete>("GameComplete")
        .handler("more_game", &GameComplete::more_game)
        .handler("fb_fun", &GameComplete::fb_fun);
    c.add<Gjson>("Gjson");
  }
  if (r.checks) {
    r.checks->add("promotion popup", check_popup);
    r.checks->add("completion page", check_completion_page);
    r.checks->add("promotion documents", check_promo_documents);
  }
  if (r.state_fields && r.scene) {
    Scene* scene = r.scene;
    // The state readers hold the scene pointer and look up the shared state on each call, so they
    // report current values, and the scene has to outlive them. S is copied into them because it
    // is a local.
    auto S = [scene]() -> Global::Shared& { return Global::shared(*scene); };
    r.state_fields->add("popup_stopped", [S] { return Json(S().popup_stopped); });
    r.state_fields->add("popup_json_url", [S] { return Json(S().popup_json_url); });
    r.state_fields->add("game_type", [scene] {
      const Global* g = scene->root().get_component<Global>();
      // Without a Global on the root the field is an empty array, not an error.
      return g ? Json(g->game_type) : Json::array();
    });
  }
}

}  // namespace corv
