// Addresses read from a promotion document: relative ones follow the document, and a downloaded
// document can never name a local file.
#include "promo/promo_address.h"

#include <gtest/gtest.h>

namespace corv {
namespace {

TEST(PromoAddress, ResolvesAgainstTheDocumentAndRefusesFilesFromDownloads) {
  const struct {
    const char* base;
    const char* ref;
    const char* resolved;
  } cases[] = {
      {"file:///c/promo/x/Plov_Popup.json", "../icons/a.png", "file:///c/promo/x/../icons/a.png"},
      {"file:///c/promo/x/Plov_Popup.json", "file:///c/promo/icons/a.png", "file:///c/promo/icons/a.png"},
      {"http://h.example/x/list.json", "a.png", "http://h.example/x/a.png"},
      {"http://h.example/x/list.json", "https://cdn.example/a.png", "https://cdn.example/a.png"},
      {"http://h.example/x/list.json", "file:///etc/passwd", ""},
      {"https://h.example/list.json", "FILE:///etc/passwd", ""},
      {"https://h.example/list.json", "file:passwd", ""},
      {"promo/x/Plov_Popup.json", "../i.png", "promo/x/../i.png"},  // the web build: relative to the page
      {"promo/x/Plov_Popup.json", "file:///etc/passwd", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_address(c.base, c.ref), c.resolved) << c.base << " + " << c.ref;
}

}  // namespace
}  // namespace corv
