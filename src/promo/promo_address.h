#pragma once
// Addresses of the promotion documents and of the games they promote.
#include <string>
#include <string_view>

#include "platform/services/app_services.h"

namespace corv {

class Scene;

// The run-time kind of the scene's platform (desktop without application services).
PlatformKind platform_kind(Scene& scene);

// The host named by the setting `key`. A value with a scheme ("https://...", "file:///...") is used
// as it is; a bare folder name is a folder of the content folder: a file:// address on the desktop
// and Android builds, an address relative to the page on the web. Empty when the setting is absent.
std::string promo_host(Scene& scene, std::string_view key);

// `ref` read from the document at `base`: as it is when it has a scheme, else relative to the
// folder of `base` (so a sample document can name its icons by file name). Empty when it is a
// file:// address and the document is not a file: a downloaded document never reads local files.
std::string resolve_address(const std::string& base, const std::string& ref);

// Whether an address read from a downloaded document may be opened: http and https everywhere,
// the store's market: scheme on Android too.
bool openable_address(std::string_view url, PlatformKind platform);

// Opens a promoted game's address (the browser; on the web the host page opens a new tab); an
// address that is empty or not openable is logged and skipped. True when it was opened.
bool open_promoted_address(Scene& scene, const std::string& url);

}  // namespace corv
