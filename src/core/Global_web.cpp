// Global's web side: the ad-controller document, the portal's domain from the page, and the host
// page's four ad functions.
#include <optional>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/JsonHelper.h"
#include "platform/base/log.h"
#include "platform/content/settings.h"
#include "platform/scene/scene.h"
#include "platform/scene/task.h"
#include "platform/services/app_services.h"
#include "platform/services/host_page.h"

namespace corv {

namespace {

// Picks which ad function of the host page to run for the portal the game is on. check_website
// fills web_names and sets ad_json, kiln_call stores the domain, and play_web_ad matches that
// domain against element 0 of web_names. Matching is by substring, so a domain counts as listed
// wherever it occurs in a list's text, and an empty domain is found in every list.
bool contains(const std::string& list, const std::string& name) { return list.find(name) != std::string::npos; }

bool web_build(Scene& scene) {
  const AppServices* app = scene.services().app;
  return app && app->platform() == PlatformKind::web;
}

// Without a settings service the result is empty, which web_host and game_id both refuse.
std::string setting(Scene& scene, const char* key) {
  const Settings* settings = scene.services().settings;
  return settings ? settings->get_string(key) : std::string();
}

// rfind with position 0 can match only at the start, so this is a prefix test.
bool web_host(const std::string& host) { return host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0; }

// Accepts exactly 32 lowercase hex digits; one uppercase letter or dash makes it false.
bool game_id(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

// An empty result means the settings give no usable address. Value 1 selects the maker's site, any
// other value the distribution host.
std::string Global::ad_controller_url(int val) {
  if (val == 1) {
    const std::string site = setting(scene(), "maker_site");
    return web_host(site) ? site + "/games/Kiln3D/JSON/Ad_Controller.json" : std::string();
  }
  const std::string host = setting(scene(), "distribution_host"), id = setting(scene(), "distribution_game_id");
  return web_host(host) && game_id(id) ? host + "/" + id + "/Ad_Controller.json" : std::string();
}

Task Global::check_website(int val) {
  const std::string url = ad_controller_url(val);
  HttpResult reply;
  // With no address nothing is requested; the reply's text stays empty, which does not parse, so
  // the failure branch below runs.
  if (url.empty())
    reply.error = "no address in the settings";
  else
    reply = co_await WebRequest(url);
  // A reply that is not a readable ad-controller document counts as a network error.
  std::optional<std::vector<WebNames>> names;
  // names stays empty for a failed or unreadable reply, while "[]" parses to zero records; both
  // must be caught before element 0 is read.
  if (reply.ok()) names = JsonHelper::GetArray<WebNames>(reply.text);
  if (!names || names->empty()) {
    scene().log().debug("not_load_json");
    // Cleared before the fallback starts, so a fast fallback's success stays.
    S().ad_json = false;
    // Only a failed 0 starts another attempt, so the chain ends after 1 at the latest.
    if (val == 0) start_task(check_website(1));
    co_return;
  }
  S().ad_json = true;
  web_names = std::move(*names);
  scene().log().debug("json_loaded");
  const WebNames& w = web_names[0];
  const std::string& site = S().website_name;
  // This chain only logs the match; play_web_ad repeats the choice when an ad is due.
  if (contains(w.gd_websites, site))
    scene().log().debug("apply_run_gd_ad");
  else if (contains(w.cpm_websites, site))
    scene().log().debug("apply_run_cpm");
  else if (contains(w.vrek_websites, site))
    scene().log().debug("apply_run_vrek_ad");
  else if (contains(w.adinplay_websites, site))
    scene().log().debug("apply_run_adinplay_ad");
}

void Global::kiln_call(const std::string& domain) {
  scene().log().debug("domain_name" + domain);
  S().website_name = domain;
}

void Global::play_web_ad() {
  if (!web_build(scene())) return;
  Shared& s = S();
  Log& log = scene().log();
  log.debug("web_name..." + s.website_name);
  if (!s.ad_json || web_names.empty()) {
    log.debug("json_fail_run_gd_ad");
    // The handler is looked up by this text, so renaming gd_ads_calling means changing it here
    // too.
    invoke("gd_ads_calling", 10);
    return;
  }
  const WebNames& w = web_names[0];
  const std::string& site = s.website_name;
  // Order decides for a portal in several lists: one in both gd_websites and cpm_websites gets gd.
  if (contains(w.gd_websites, site)) {
    log.debug("run_gd_ad");
    invoke("gd_ads_calling", 10);
  } else if (contains(w.cpm_websites, site)) {
    log.debug("run_cpm");
    cpm_ad_fun();
  } else if (contains(w.vrek_websites, site)) {
    log.debug("run_vrek_ad");
    vrek_ad_fun();
  } else if (contains(w.adinplay_websites, site)) {
    log.debug("run_adinplay_ad");
    // For unlisted portals others_ad names the provider by its list's key: "cpm_websites" leads to
    // cpm_ad_fun.
    adinplay_ad_fun();
  } else if (contains(w.others_ad, "gd_websites")) {
    log.debug("other_gd_ad");
    // One repeating schedule per run: later plays, resumes and walkthroughs keep the first.
    if (!s.gd_ads_repeating) {
      s.gd_ads_repeating = true;
      invoke_repeating("gd_ads_calling", 20, 300);
    }
  } else if (contains(w.others_ad, "cpm_websites")) {
    log.debug("other_run_cpm");
    cpm_ad_fun();
  } else if (contains(w.others_ad, "vrek_websites")) {
    log.debug("other_run_vrek_ad");
    vrek_ad_fun();
  } else if (contains(w.others_ad, "adinplay_websites")) {
    log.debug("other_run_adinplay_ad");
    adinplay_ad_fun();
  } else {
    log.debug("other_run_error_vrek_ad");
    // Reached when others_ad names none of the four keys.
    vrek_ad_fun();
  }
}

void Global::gd_ads_calling() {
  scene().log().debug("gd...playing");
  gd_ad_fun();
}

std::string Global::page_function(const char* name) {
  HostPage* page = scene().services().page;
  // Without a host page the call does nothing and yields an empty string.
  return page ? page->call(name) : std::string();
}

std::string Global::gd_ad_fun() { return page_function("gd_ad_fun"); }
std::string Global::vrek_ad_fun() { return page_function("vrek_ad_fun"); }
std::string Global::adinplay_ad_fun() { return page_function("adinplay_ad_fun"); }
std::string Global::cpm_ad_fun() { return page_function("cpm_ad_fun"); }

}  // namespace corv
