/*
 * Runs the end-of-game page. Starting it writes the score and the save, then launches a chain of
 * two tasks: GetGames reads the list into allGames, and a usable list starts GetGamesIcones, which
 * fills the buttons. Presses come back through ItemClicked, which looks the address up in the same
 * allGames, so button indexes and list positions must stay in step.
 */
#include "promo/GameComplete.h"

#include <functional>

#include "core/Global.h"
#include "platform/content/settings.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text_label.h"
#include "platform/widgets/ui_image.h"
#include "promo/ButtonExtension.h"
#include "promo/icon_sprite.h"
#include "promo/promo_address.h"

namespace corv {

void GameComplete::on_start() {
  Global& global = global_of(node());
  if (auto* label = node().require("Score").get_component<TextLabel>()) label->text = std::to_string(global.S().Score);
  // A finished game is not offered for resuming.
  global.S().resume = false;
  // The flag has to be cleared before the save, or the stored game would keep the old value.
  global.SaveGame();
  start_task(GetGames());
  node().root().require("Menu").set_active(false);
  global.invoke("popup_open", 2);
}

void GameComplete::more_game() { open_setting_address("maker_site_url"); }

void GameComplete::fb_fun() { open_setting_address("maker_social_url"); }

// Without settings the key yields an empty string, which open_promoted_address logs and skips.
void GameComplete::open_setting_address(const char* key) {
  const Settings* settings = scene().services().settings;
  open_promoted_address(scene(), settings ? settings->get_string(key) : std::string());
}

// Doubles as the base for icon names: with host "h" and id "7" the list is "h/7/kiln_game.json",
// so an icon "a.png" resolves to "h/7/a.png". An empty result makes GetGames stop without a
// request.
std::string GameComplete::list_address() const {
  const std::string host = promo_host(scene(), "distribution_host");
  const Settings* settings = scene().services().settings;
  const std::string id = settings ? settings->get_string("completion_list_id") : std::string();
  return host.empty() || id.empty() ? std::string() : host + "/" + id + "/kiln_game.json";
}

Task GameComplete::GetGames() {
  const std::string address = list_address();
  if (address.empty()) co_return;
  const HttpResult reply = co_await WebRequest(address, HttpKind::text);
  std::string failure;
  std::optional<std::vector<Game>> list;
  if (!reply.ok())
    failure = reply.error;
  else if (list = JsonHelper::GetArray<Game>(reply.text, &failure); !list)
    failure = "the reply is not a list of games (" + failure + ")";
  else if (list->empty())
    failure = "the list is empty";
  if (!failure.empty()) {
    scene().log().debug("completion list not read: " + failure);
    co_return;
  }
  allGames = std::move(*list);
  start_task(GetGamesIcones());
}

Task GameComplete::GetGamesIcones() {
  const std::string base = list_address();
  // A list of two games gives count 2 and leaves "game3" and "game4" untouched; a longer list is
  // cut at four.
  const int count = std::min<int>(kShown, static_cast<int>(allGames.size()));
  for (int i = 0; i < count; ++i) {
    const std::string icon = allGames[static_cast<std::size_t>(i)].IconUrl;
    if (icon.empty()) continue;
    const std::string address = resolve_address(base, icon);
    if (address.empty()) {
      scene().log().debug("completion list entry " + std::to_string(i) +
                          " names a file address in a downloaded list; not read");
      continue;
    }
    // The loop waits for each reply before asking for the next icon; a failed one is skipped and
    // its button gets no handler.
    const HttpResult reply = co_await WebRequest(address, HttpKind::image);
    if (!reply.ok() || !reply.image) continue;
    scene().guarded(this, "completion page icon", [&] {
      Game& game = allGames.at(static_cast<std::size_t>(i));
      game.Icon = icon_sprite(scene(), reply.image);
      // Entry 0 belongs to "game1", but the handler keeps the zero-based index that ItemClicked
      // expects.
      Node& slot = node().require("game" + std::to_string(i + 1));
      if (auto* image = slot.get_component<UiImage>()) image->sprite = game.Icon;
      if (auto* button = slot.get_component<Button>())
        ButtonExtension::AddEventListener<int>(*button, i, [this](int index) { ItemClicked(index); });
    });
  }
}

void GameComplete::ItemClicked(int index) {
  if (index < 0 || index >= static_cast<int>(allGames.size())) return;
  open_promoted_address(scene(), allGames[static_cast<std::size_t>(index)].Gameurl);
}

}  // namespace corv
