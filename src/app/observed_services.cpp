/*
 * Puts a thin wrapper around four of the backend's services, each forwarding to the real one and
 * noting chosen calls in one shared Notes. The constructor swaps the wrappers into a copy of the
 * service pointers, which services() hands out, and add_state_fields exposes the notes as state
 * fields that are read when asked for. The wrappers hold references, so the inner services must
 * outlive this object.
 */
#include "app/observed_services.h"

#include "platform/content/state_fields.h"

namespace corv {

namespace {

// A full list loses its oldest entry just before a new one is added, so its size stays at 10000 or
// below.
constexpr std::size_t kKept = 10000;  // notes kept of each kind, the latest

}  // namespace

// Of the app calls, just open_url leaves a note; the others are plain forwarding.
class ObservedServices::App final : public AppServices {
 public:
  App(AppServices& inner, Notes& notes) : inner_(inner), notes_(notes) {}
  PlatformKind platform() const override { return inner_.platform(); }
  std::string application_id() const override { return inner_.application_id(); }
  void open_url(const std::string& url) override {
    // Noted before the call is forwarded, so the address is kept whatever the inner service does
    // with it.
    if (notes_.urls.size() >= kKept) notes_.urls.erase(notes_.urls.begin());
    notes_.urls.push_back(url);
    inner_.open_url(url);
  }
  void quit() override { inner_.quit(); }
  bool quit_requested() const override { return inner_.quit_requested(); }
  void vibrate() override { inner_.vibrate(); }
  int random_range(int min, int max) override { return inner_.random_range(min, max); }

 private:
  AppServices& inner_;
  Notes& notes_;
};

// The three kinds of dialog share one list, told apart by "kind", so their order among each other
// is kept. The callbacks go straight to the inner service, so the player's answers are not noted.
class ObservedServices::Dialogs final : public NativeDialogs {
 public:
  Dialogs(NativeDialogs& inner, Notes& notes) : inner_(inner), notes_(notes) {}
  void show_dialog(const std::string& title, const std::string& message, const std::array<std::string, 3>& buttons,
                   ButtonCallback done) override {
    Json labels = Json::array();
    // Empty labels are unused button places: {"Yes", "", "No"} is noted as ["Yes", "No"].
    for (const auto& b : buttons)
      if (!b.empty()) labels.push_back(b);
    keep_room();
    notes_.dialogs.push_back({{"kind", "message"}, {"title", title}, {"message", message}, {"buttons", labels}});
    inner_.show_dialog(title, message, buttons, std::move(done));
  }
  void pick_date(DialogDate initial, DateCallback done) override {
    keep_room();
    // Notes that a date was asked for, but not the initial value.
    notes_.dialogs.push_back({{"kind", "date"}});
    inner_.pick_date(initial, std::move(done));
  }
  void pick_time(DialogTime initial, TimeCallback done) override {
    keep_room();
    notes_.dialogs.push_back({{"kind", "time"}});
    inner_.pick_time(initial, std::move(done));
  }
  bool open() const override { return inner_.open(); }

 private:
  // To be called before each push_back on dialogs, as the limit covers all kinds together.
  void keep_room() {
    if (notes_.dialogs.size() >= kKept) notes_.dialogs.erase(notes_.dialogs.begin());
  }

  NativeDialogs& inner_;
  Notes& notes_;
};

class ObservedServices::DataFiles final : public Files {
 public:
  DataFiles(Files& inner, Notes& notes) : inner_(inner), notes_(notes) {}
  std::string folder() const override { return inner_.folder(); }
  bool exists(std::string_view name) const override { return inner_.exists(name); }
  std::optional<std::vector<std::uint8_t>> read(std::string_view name) const override { return inner_.read(name); }
  bool write_atomic(std::string_view name, const std::vector<std::uint8_t>& bytes, std::string& error) override {
    // The write comes first because a failed one must not appear among the saves; its error goes
    // back to the caller unchanged.
    const bool ok = inner_.write_atomic(name, bytes, error);
    if (ok) {
      if (notes_.saves.size() >= kKept) notes_.saves.erase(notes_.saves.begin());
      // Keeps the size and not the content, so large saves do not pile up in memory. Removing or
      // renaming a file later leaves this entry as it is.
      notes_.saves.push_back({{"file", std::string(name)}, {"bytes", bytes.size()}});
    }
    return ok;
  }
  bool remove(std::string_view name) override { return inner_.remove(name); }
  bool rename(std::string_view from, std::string_view to) override { return inner_.rename(from, to); }
  std::string write_refusal() const override { return inner_.write_refusal(); }

 private:
  Files& inner_;
  Notes& notes_;
};

// Notes names and lines before forwarding them; what the page returns is passed back but not
// noted.
class ObservedServices::Page final : public HostPage {
 public:
  Page(HostPage& inner, Notes& notes) : inner_(inner), notes_(notes) {}
  std::string call(const std::string& name) override {
    keep(notes_.page_calls, name);
    return inner_.call(name);
  }
  void eval(const std::string& line) override {
    keep(notes_.page_lines, line);
    inner_.eval(line);
  }

 private:
  // The limit counts for each list separately, so many script lines do not push out function
  // calls.
  static void keep(std::vector<std::string>& list, const std::string& entry) {
    if (list.size() >= kKept) list.erase(list.begin());
    list.push_back(entry);
  }
  HostPage& inner_;
  Notes& notes_;
};

// services_ starts as a copy of `inner`, and a pointer is replaced only where the service exists.
// A missing service stays null, so the game sees the same gaps as without the wrappers.
ObservedServices::ObservedServices(Services inner) : services_(inner) {
  if (inner.app) {
    app_ = std::make_unique<App>(*inner.app, *notes_);
    services_.app = app_.get();
  }
  if (inner.dialogs) {
    dialogs_ = std::make_unique<Dialogs>(*inner.dialogs, *notes_);
    services_.dialogs = dialogs_.get();
  }
  if (inner.files) {
    files_ = std::make_unique<DataFiles>(*inner.files, *notes_);
    services_.files = files_.get();
  }
  if (inner.page) {
    page_ = std::make_unique<Page>(*inner.page, *notes_);
    services_.page = page_.get();
  }
}

// Defined here, where the nested classes are complete, as the unique_ptr members need that to
// delete them.
ObservedServices::~ObservedServices() = default;

void ObservedServices::add_state_fields(StateFields& fields) const {
  // The getters share ownership of the notes instead of capturing `this`, so they stay valid even
  // if the fields outlive this object.
  const std::shared_ptr<Notes> notes = notes_;
  fields.add("urls_opened", [notes] { return Json(notes->urls); });
  fields.add("dialogs", [notes] { return notes->dialogs; });
  fields.add("saves", [notes] { return notes->saves; });
  fields.add("page_calls", [notes] { return Json(notes->page_calls); });
  fields.add("page_lines", [notes] { return Json(notes->page_lines); });
}

}  // namespace corv
