/*
 * Builds and vets the addresses the promotion code uses. promo_host turns a setting into the start
 * of a document's address, resolve_address places an icon name next to that document, and
 * open_promoted_address hands a link to the platform once openable_address accepts it. The scheme
 * tests compare lower-case text, so "HTTPS" counts as "https".
 */
#include "promo/promo_address.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/content/assets.h"
#include "platform/content/settings.h"
#include "platform/scene/scene.h"

namespace corv {

namespace {

// The scheme in lower case ("" without one).
std::string scheme_of(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme(url.substr(0, colon));
  // In "icons/a:1.png" the slash before the colon fails this test, so the text counts as relative.
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

}  // namespace

PlatformKind platform_kind(Scene& scene) {
  return scene.services().app ? scene.services().app->platform() : PlatformKind::desktop;
}

std::string promo_host(Scene& scene, std::string_view key) {
  const Settings* settings = scene.services().settings;
  std::string value = settings ? settings->get_string(key) : std::string();
  if (value.empty() || value.find("://") != std::string::npos) return value;
  while (!value.empty() && value.back() == '/') value.pop_back();
  if (platform_kind(scene) == PlatformKind::web) return value;
  const AssetLibrary* assets = scene.services().assets;
  if (!assets) return value;
  // With an error_code a failed lookup is reported in ec, and the folder is then used as
  // configured.
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(assets->content_dir(), ec);
  return "file://" + (ec ? assets->content_dir() : dir.lexically_normal().string()) + "/" + value;
}

std::string resolve_address(const std::string& base, const std::string& ref) {
  std::string out = ref;
  if (!ref.empty() && scheme_of(ref).empty() && ref.front() != '/') {
    // The cut keeps the slash: base "h/7/list.json" and ref "a.png" give "h/7/a.png".
    const std::size_t slash = base.rfind('/');
    if (slash != std::string::npos) out = base.substr(0, slash + 1) + ref;
  }
  // Tested after joining, since a relative name under a file base has itself become a file address
  // and must still pass.
  if (scheme_of(out) == "file" && scheme_of(base) != "file") return {};
  return out;
}

bool openable_address(std::string_view url, PlatformKind platform) {
  if (url.empty()) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  const std::string scheme = scheme_of(url);
  // For "https" the length must exceed 5 + 3 = 8, so the scheme and slashes with nothing behind
  // them are refused.
  if (scheme == "http" || scheme == "https")
    return url.size() > scheme.size() + 3 && url.substr(scheme.size(), 3) == "://";
  return platform == PlatformKind::android && scheme == "market";
}

bool open_promoted_address(Scene& scene, const std::string& url) {
  if (!openable_address(url, platform_kind(scene))) {
    // The log gets at most 200 characters, with control characters shown as "?" so that the
    // address cannot break up the entry.
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    scene.log().warning("not opened: not an http or https address: \"" + shown + "\"");
    return false;
  }
  if (AppServices* app = scene.services().app) app->open_url(url);
  return true;
}

}  // namespace corv
