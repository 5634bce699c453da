#pragma once
// Wrappers of a backend's services that note what the game asked of them, for the script driver's
// state: the addresses opened, the dialogs shown, the files written to the data folder and the host
// page's function calls and script lines.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/json.h"
#include "platform/services/app_services.h"
#include "platform/services/dialogs.h"
#include "platform/services/files.h"
#include "platform/services/host_page.h"
#include "platform/services/services.h"

namespace corv {

class StateFields;

class ObservedServices {
 public:
  // Wraps the app services, dialogs, files and host page of `inner` (those it has); the rest pass through.
  explicit ObservedServices(Services inner);
  ObservedServices(const ObservedServices&) = delete;
  ObservedServices& operator=(const ObservedServices&) = delete;
  ~ObservedServices();

  Services services() const { return services_; }

  // "urls_opened" [addresses], "dialogs" [{title, message, buttons}], "saves" [{file, bytes}],
  // "page_calls" [function names: SyncFiles, gd_ad_fun, ...] and "page_lines" [script lines], in order.
  void add_state_fields(StateFields& fields) const;

  struct Notes {
    std::vector<std::string> urls;
    Json dialogs = Json::array();
    Json saves = Json::array();
    std::vector<std::string> page_calls, page_lines;
  };

 private:
  class App;
  class Dialogs;
  class DataFiles;
  class Page;

  Services services_;
  std::shared_ptr<Notes> notes_ = std::make_shared<Notes>();
  std::unique_ptr<App> app_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<DataFiles> files_;
  std::unique_ptr<Page> page_;
};

}  // namespace corv
