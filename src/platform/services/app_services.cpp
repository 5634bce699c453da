/*
 * Maps platform kinds to names and back; parsing compares against platform_name, so both
 * directions share one spelling.
 */
#include "platform/services/app_services.h"

namespace corv {

const char* platform_name(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::desktop: return "desktop";
    case PlatformKind::web: return "web";
    case PlatformKind::android: return "android";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Matches the whole name, case included; without a match, out keeps its value.
bool parse_platform(std::string_view text, PlatformKind& out) {
  for (PlatformKind k : {PlatformKind::desktop, PlatformKind::web, PlatformKind::android})
    if (text == platform_name(k)) { out = k; return true; }
  return false;
}

}  // namespace corv
