/*
 * Carries the promotion popup from the request for its list to a press on one of its pages.
 * GetGames works through the addresses until a list can be read, stores it in Global and starts
 * GetGamesIcones, which starts one GetIcon per page. A received picture goes to fill_page, while
 * icon_done counts finished pages, with or without a picture, and decides whether the popup opens.
 * ItemClicked later depends on the entry numbers that fill_page left in page_entry_ and in the
 * page's Property. Global also links this class with the carousel, which reports the centred page
 * and shows the titles.
 */
#include "promo/Android_Game_Popup.h"

#include "core/Global.h"
#include "platform/content/content_error.h"
#include "platform/content/settings.h"
#include "platform/scene/node.h"
#include "platform/scene/property.h"
#include "platform/scene/scene.h"
#include "platform/widgets/ui_image.h"
#include "promo/icon_sprite.h"
#include "promo/promo_address.h"

namespace corv {

namespace {

UiImage& image_of(Node& node) {
  auto* image = node.get_component<UiImage>();
  if (!image) throw content_error(node.path() + " has no Image");
  return *image;
}

}  // namespace

void Android_Game_Popup::on_create() { scene().log().debug("awake" + node().name); }

void Android_Game_Popup::on_start() {
  global_of(node());
  start_task(GetGames(1));
}

// Gives an empty string when a setting it needs is absent, which GetGames counts as a failed
// attempt without sending a request. With host H and list id L, attempts 1 and 2 on Android both
// give H/L/Android_Popup.json.
std::string Android_Game_Popup::popup_address(int val) const {
  const std::string file = platform_kind(scene()) == PlatformKind::android ? "Android_Popup.json" : "Plov_Popup.json";
  if (val <= 2) {
    const std::string host = promo_host(scene(), "distribution_host");
    const Settings* settings = scene().services().settings;
    const std::string id = settings ? settings->get_string("popup_list_id") : std::string();
    if (host.empty() || id.empty()) return {};
    return host + "/" + id + "/" + file;
  }
  const std::string site = promo_host(scene(), "maker_site");
  return site.empty() ? std::string() : site + "//games/Kiln3D/Game_Popup/" + file;
}

Task Android_Game_Popup::GetGames(int val) {
  Global& global = global_of(node());
  Global::Shared& s = global.S();
  Log& log = scene().log();
  if (val >= kLastAttempt) {
    // The last attempt builds no address of its own: it requests again whatever attempt 3 left in
    // popup_json_url. If that is empty, the attempt fails at once.
    log.debug("json..load..faileddddddddd");
  } else {
    s.popup_json_url = popup_address(val);
  }
  std::string failure = "no address (distribution_host, popup_list_id, maker_site)";
  if (!s.popup_json_url.empty()) {
    const HttpResult reply = co_await WebRequest(s.popup_json_url, HttpKind::text);
    if (!reply.ok()) {
      failure = reply.error;
    } else if (auto list = JsonHelper::GetArray<Popup_Game>(reply.text, &failure); !list) {
      failure = "the reply is not a list of games (" + failure + ")";
    } else if (list->empty()) {
      failure = "the list is empty";
    } else {
      // The list must be in Global before the icon tasks start, because they read their entries
      // from there and not from this coroutine's local.
      global.Popup_allGames = std::move(*list);
      start_task(GetGamesIcones());
      co_return;
    }
  }
  log.debug("popup list attempt " + std::to_string(val) + " failed: " + failure);
  if (val < kLastAttempt) start_task(GetGames(val + 1));
}

// The first matching text wins, and the search is case-sensitive. Page 2 shows entry 2 by default,
// entry 7 for an identifier containing "Minto" and entry 12 for one containing "Drel". The result
// may lie past the end of the list; GetIcon checks that.
int Android_Game_Popup::entry_for_page(int i) const {
  if (platform_kind(scene()) != PlatformKind::android) return i;
  const std::string id = scene().services().app->application_id();
  if (id.find("Osk") != std::string::npos) return i;
  if (id.find("Minto") != std::string::npos) return i + 5;
  if (id.find("Drel") != std::string::npos) return i + 10;
  return i;
}

Task Android_Game_Popup::GetGamesIcones() {
  Global& global = global_of(node());
  Global::Shared& s = global.S();
  if (global.Popup_allGames.empty()) co_return;
  // Entry 0 is a control entry, as the pages begin at entry 1. Named "Stop", it hides this node
  // and ends the chain before an icon is requested.
  if (global.Popup_allGames[0].Name == "Stop") {
    s.popup_loaded = false;
    s.popup_stopped = true;
    node().set_active(false);
    co_return;
  }
  if (!Game_Container) throw content_error("Android_Game_Popup.Game_Container is not set");
  // Set to the full count before the first task starts: a page without an entry reaches icon_done
  // without waiting for a reply.
  icons_waiting_ = kPages;
  for (int i = 1; i <= kPages; ++i) start_task(GetIcon(i, entry_for_page(i)));
}

Task Android_Game_Popup::GetIcon(int i, int entry) {
  Global& global = global_of(node());
  Log& log = scene().log();
  const auto& games = global.Popup_allGames;
  if (entry < 0 || entry >= static_cast<int>(games.size())) {
    log.debug("popup page " + std::to_string(i) + ": the list has no entry " + std::to_string(entry));
  } else if (games[entry].IconUrl.empty()) {
    log.debug("popup page " + std::to_string(i) + ": entry " + std::to_string(entry) + " has no IconUrl");
  } else {
    log.debug(games[entry].Name);
    // A relative IconUrl is resolved against popup_json_url, so that field has to keep the address
    // the list came from while icons are being fetched.
    const std::string icon_url = resolve_address(global.S().popup_json_url, games[entry].IconUrl);
    std::string failure;  // why the page gets no icon
    if (icon_url.empty()) {
      failure = "entry " + std::to_string(entry) + " names a file address in a downloaded list; not read";
    } else {
      const HttpResult reply = co_await WebRequest(icon_url, HttpKind::image);
      if (!reply.ok()) {
        failure = "icon " + icon_url + " failed: " + reply.error;
      } else if (!reply.image || reply.image->width <= 0 || reply.image->height <= 0) {
        failure = "icon " + icon_url + " failed: the reply holds no picture";
      } else {
        log.error("loading...");
        scene().guarded(this, "popup page", [&] { fill_page(i, entry, reply.image); });
      }
    }
    if (!failure.empty()) {
      log.error("error_json_load");
      log.debug("popup page " + std::to_string(i) + ": " + failure);
    }
  }
  // The branches above log their failure and fall through to here instead of returning, since a
  // page that skipped this call would keep the counter above zero and the popup closed.
  icon_done();
}

void Android_Game_Popup::fill_page(int i, int entry, std::shared_ptr<const Image> image) {
  Global& global = global_of(node());
  Popup_Game& game = global.Popup_allGames.at(static_cast<std::size_t>(entry));
  game.Icon = icon_sprite(scene(), std::move(image));
  scene().log().debug(std::to_string(entry) + "...image_changed.." + game.Name);
  Node& page = Game_Container->require("game" + std::to_string(i));
  image_of(page.require("game_icon")).sprite = game.Icon;
  if (auto* property = page.get_component<Property>()) property->pro = entry;
  const bool store = game.Play_Type == "Android";
  page.require("playstore").set_active(store);
  page.require("play_web").set_active(!store);
  if (static_cast<std::size_t>(i - 1) < global.game_type.size()) global.game_type[i - 1] = game.Name;
  // Written last, so a missing child or Image that throws further up leaves the page at -1 and
  // icon_done does not count it as filled.
  page_entry_[static_cast<std::size_t>(i - 1)] = entry;
}

// Does nothing until the fifth page reports. One filled page is then enough to mark the popup as
// loaded; with none it stays closed. On Android, a set Bg_Entered holds back the opening but not
// popup_loaded.
void Android_Game_Popup::icon_done() {
  if (--icons_waiting_ > 0) return;
  Global& global = global_of(node());
  Global::Shared& s = global.S();
  int filled = 0;
  for (int e : page_entry_) filled += e >= 0 ? 1 : 0;
  if (filled == 0) {
    scene().log().debug("no popup icon arrived: no popup in this run");
    return;
  }
  s.popup_loaded = true;
  if (!(platform_kind(scene()) == PlatformKind::android && s.Bg_Entered)) global.popup_open();
}

void Android_Game_Popup::ItemClicked(Node* page) {
  if (!page) throw content_error("ItemClicked needs the pressed page");
  auto* property = page->get_component<Property>();
  if (!property) throw content_error(page->path() + " has no Property");
  Global& global = global_of(node());
  Global::Shared& s = global.S();
  // The carousel counts pages from 0 and Property val from 1: with page 3 centred the level is 2,
  // and 2 + 1 matches val 3. A press on a side page just reaches the log line at the end.
  if (s.popup_current_level + 1 == property->val) {
    const int index = property->val >= 1 && property->val <= kPages ? page_entry(property->val - 1) : -1;
    // Both records of the entry must agree; -1 means that the page was not filled or that val is
    // outside 1 to 5.
    if (index < 0 || index != property->pro) {
      scene().log().debug("popup page " + std::to_string(property->val) + " has no game to open");
    } else {
      open_promoted_address(scene(), global.Popup_allGames.at(static_cast<std::size_t>(index)).Gameurl);
    }
  }
  scene().log().debug(std::to_string(s.popup_current_level) + "index..." + std::to_string(property->val));
}

void Android_Game_Popup::popup_close_fun() { global_of(node()).popup_close_fun(); }

}  // namespace corv
