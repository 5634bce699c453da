/*
 * Checks the promotion lists that lie in the content folder and adds what it finds to the caller's
 * problem list. The settings are turned into a list of expected documents, then a DocumentCheck
 * reads each one, parses it and goes through its records. Problems carry the line and column of
 * the field where the position scan knows it. A document that cannot be opened is passed over,
 * while one that is not valid JSON yields a single problem and no record checks.
 */
#include "promo/promo_document_checks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Global.h"
#include "platform/base/json.h"
#include "platform/content/assets.h"
#include "platform/content/settings.h"
#include "platform/content/source_positions.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "promo/promo_address.h"

namespace corv {

namespace {

namespace fs = std::filesystem;

struct Document {
  std::string path;       // content-relative
  PlatformKind platform;  // whose addresses it holds
  bool popup;             // a popup list: entry 0 is its control entry
};

// The setting `key` when it names a folder of the content folder, else "".
std::string content_folder(const Settings& settings, const char* key) {
  std::string value = settings.get_string(key);
  if (value.find(':') != std::string::npos) return {};
  while (!value.empty() && value.back() == '/') value.pop_back();
  return value;
}

// Lists the paths the settings lead to, whether or not the files exist. A distribution folder D
// with popup id P gives D/P/Plov_Popup.json and D/P/Android_Popup.json; an empty id drops its
// documents.
std::vector<Document> shipped_documents(const Settings& settings) {
  std::vector<Document> out;
  const std::string popup_id = settings.get_string("popup_list_id");
  const std::string completion_id = settings.get_string("completion_list_id");
  const auto popups = [&](const std::string& folder) {
    out.push_back({folder + "/Plov_Popup.json", PlatformKind::desktop, true});
    out.push_back({folder + "/Android_Popup.json", PlatformKind::android, true});
  };
  if (const std::string host = content_folder(settings, "distribution_host"); !host.empty()) {
    if (!popup_id.empty()) popups(host + "/" + popup_id);
    if (!completion_id.empty()) out.push_back({host + "/" + completion_id + "/kiln_game.json", PlatformKind::desktop, false});
  }
  if (const std::string site = content_folder(settings, "maker_site"); !site.empty()) popups(site + "/games/Kiln3D/Game_Popup");
  return out;
}

// The colon has to come before the first slash: "market:x" has a scheme, "icons/a:b.png" has none.
// Without a slash, find gives npos, so a colon at any place counts.
bool has_scheme(const std::string& url) {
  const auto colon = url.find(':');
  return colon != std::string::npos && colon < url.find('/');
}

// Holds references to the folder, the document and the problem list, so it must not outlive them;
// the caller creates one per document and runs it at once.
class DocumentCheck {
 public:
  DocumentCheck(const fs::path& content, const Document& doc, std::vector<LoadProblem>& problems)
      : content_(content), doc_(doc), problems_(problems) {}

  void run() {
    std::ifstream in(content_ / doc_.path, std::ios::binary);
    if (!in) return;  // not shipped: the game plays without it
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Json list;
    try {
      list = parse_json_strict(text);
    } catch (const std::exception& e) {
      problems_.push_back(invalid_json(doc_.path, e));
      return;
    }
    // Has to come before the first report, which looks up its pointer in these positions.
    positions_ = SourcePositions::scan(text);
    if (!list.is_array()) return report("", "", "must be a list of records");
    // A popup list starts at index 1, because its entry 0 holds no game. The index in the pointer
    // stays that of the file, so the fourth record's address is "/3/Gameurl".
    for (std::size_t i = doc_.popup ? 1 : 0; i < list.size(); ++i) {
      const Json& record = list[i];
      const std::string at = "/" + std::to_string(i);
      if (!record.is_object()) continue;
      if (const auto url = text_of(record, "Gameurl"); !url.empty() && !openable_address(url, doc_.platform))
        report(at + "/Gameurl", "Gameurl",
               "\"" + url + "\" is not an http or https address" +
                   (doc_.platform == PlatformKind::android ? " nor a market: one" : "") + ": it is never opened");
      if (const auto icon = text_of(record, "IconUrl"); !icon.empty() && !has_scheme(icon)) check_icon(at, icon);
    }
  }

 private:
  // A missing field and one that is not a string both read as empty, and run skips empty values.
  static std::string text_of(const Json& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
  }

  void check_icon(const std::string& at, const std::string& icon) {
    // The icon is taken relative to the document's own folder. For "a/b/list.json", the icon
    // "../x.png" becomes "a/x.png" and passes if it exists, while "../../../x.png" becomes
    // "../x.png", which leaves the content folder and is reported.
    const fs::path file = (fs::path(doc_.path).parent_path() / icon).lexically_normal();
    const std::string shown = file.generic_string();
    std::error_code ec;
    // The overload with an error code keeps a file system error from throwing; such an icon is
    // then reported as absent.
    if (file.is_absolute() || shown.starts_with("..") || !fs::is_regular_file(content_ / file, ec))
      report(at + "/IconUrl", "IconUrl", "no icon file \"" + shown + "\" in the content folder");
  }

  void report(const std::string& pointer, const std::string& field, const std::string& message) {
    LoadProblem p{doc_.path, "", field, message};
    // When the pointer is not found, the problem is still added, without a line and column.
    if (const SourcePos* pos = positions_.find(pointer)) {
      p.line = pos->line;
      p.column = pos->column;
    }
    problems_.push_back(std::move(p));
  }

  const fs::path& content_;
  const Document& doc_;
  std::vector<LoadProblem>& problems_;
  SourcePositions positions_;
};

}  // namespace

void check_promo_documents(Scene& scene, std::vector<LoadProblem>& problems) {
  const Settings* settings = scene.services().settings;
  const AssetLibrary* assets = scene.services().assets;
  // Without settings, an asset library or a Global on the root there is nothing to look up, and
  // the check ends without a problem.
  if (!settings || !assets || !scene.root().get_component<Global>()) return;
  const fs::path content = assets->content_dir();
  for (const Document& doc : shipped_documents(*settings)) DocumentCheck(content, doc, problems).run();
}

}  // namespace corv
