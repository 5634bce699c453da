/*
 * Runs one invocation of the program from argument words to exit code. Modes that need no backend
 * (help, version, a new game, check, solve) return early; otherwise the script is parsed, the data
 * folder prepared and a headless or desktop backend made. The backend's input is then wrapped in
 * layers and handed to a LiveGame, which is driven by a script, a number of frames or the window
 * loop. Recording and screenshot are saved last. Since a reload brings a new scene, helpers that
 * hold on to the scene are bound again through one callback.
 */
#include "app/corvanth_app.h"

#include <filesystem>
#include <memory>
#include <ostream>

#include "app/command_line.h"
#include "app/component_setup.h"
#include "app/content_location.h"
#include "app/content_watcher.h"
#include "app/dev_tools.h"
#include "app/game_session.h"
#include "app/observed_services.h"
#include "app/progress/solve_command.h"
#include "app/scene_check.h"
#include "app/starter_game.h"
#include "app/window_loop.h"
#include "backends/backend_factories.h"
#include "driver/input_recorder.h"
#include "driver/script.h"
#include "driver/script_driver.h"
#include "platform/content/state_fields.h"
#include "platform/content/string_table.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "platform/services/backend.h"
#include "platform/services/files.h"
#include "platform/services/frame_pacer.h"
#include "platform/services/scripted_ads.h"

namespace corv {

namespace {

constexpr const char* kName = "corvanth: ";

// `word` as a POSIX shell reads it back: as it is when it has only safe characters, else in single
// quotes (a quote inside written '\'').
std::string shell_word(const std::string& word) {
  // An empty word is not plain: it has to be written as '' or the shell would drop it.
  const bool plain = !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                              "0123456789_-./+,:=@%") == std::string::npos;
  if (plain) return word;
  std::string out = "'";
  // Inside single quotes a shell knows no escapes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int run_corvanth(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandLine cl;
  std::string error;
  if (!parse_command_line(args, cl, error)) {
    err << kName << error << " (try --help)\n";
    return 2;
  }
  if (cl.help) {
    out << usage_text();
    return 0;
  }
  if (cl.version) {
    out << "corvanth " << CORV_VERSION << '\n';
    return 0;
  }

  if (!cl.new_game.empty()) {
    // A folder that is refused counts as a bad option value (2); a failure while writing is a
    // runtime failure (1).
    if (const std::string refusal = starter_folder_refusal(cl.new_game); !refusal.empty()) {
      err << kName << "--new: " << refusal << '\n';
      return 2;
    }
    if (!write_starter_game(cl.new_game, error)) {
      err << kName << "--new: " << error << '\n';
      return 1;
    }
    out << "wrote a new game in " << cl.new_game << "; play it with: corvanth --content " << shell_word(cl.new_game)
        << '\n';
    return 0;
  }

  std::string content = cl.content_dir;
  std::error_code ec;
  if (content.empty()) {
    content = builtin_content_dir();
    if (content.empty()) {
      err << kName << "the built-in content is missing; give a content folder with --content DIR\n";
      return 1;
    }
  } else if (!std::filesystem::is_directory(content, ec)) {
    // The error_code overloads keep a path that cannot be examined from throwing; it simply counts
    // as not being a folder.
    err << kName << "--content: " << (std::filesystem::exists(content, ec) ? "not a folder: " : "no such folder: ")
        << content << '\n';
    return 2;
  }

  ComponentRegistry registry;
  register_all_components(registry);
  // Both commands need only the folder and the registry, so they return before a data folder is
  // made or a backend opened. With both flags given, check wins.
  if (cl.check) return check_content_folder(content, registry, out);
  if (cl.solve) return solve_content_folder(content, registry, out, err);

  // A bad script is found before anything is loaded or opened.
  ParsedScript script;
  if (!cl.script.empty()) {
    script = load_script(cl.script);
    if (!script.ok()) {
      for (const auto& e : script.errors) err << e.format() << '\n';
      return 2;
    }
  }

  BackendOptions options;
  options.platform = cl.platform;
  options.content_dir = content;
  // A headless run without --data-dir passes on an empty path, which skips the folder block below
  // and leaves the choice to the backend.
  options.data_dir = cl.data_dir_given || cl.headless ? cl.data_dir : default_data_folder();
  options.seed = cl.seed;
  options.log_level = cl.log_level;
  options.scripted = !cl.script.empty();
  // True for any given --frames, 0 included.
  options.fixed_step = cl.frames.has_value();
  options.window_width = cl.window_width;
  options.window_height = cl.window_height;

  if (!options.data_dir.empty()) {
    // A path that names something else is a bad value; a folder that cannot be made is a failure.
    if (std::filesystem::exists(options.data_dir, ec) && !std::filesystem::is_directory(options.data_dir, ec)) {
      err << kName << "--data-dir: not a folder: " << options.data_dir << '\n';
      return 2;
    }
    // The return value is not used, since create_directories also returns false when the folder
    // already exists; the is_directory test that follows decides.
    std::filesystem::create_directories(options.data_dir, ec);
    if (!std::filesystem::is_directory(options.data_dir, ec)) {
      err << kName << "--data-dir: cannot use " << options.data_dir << " as a folder"
          << (ec ? ": " + ec.message() : std::string()) << '\n';
      return 1;
    }
  }

  const std::unique_ptr<Backend> backend =
      cl.headless ? make_headless_backend(options, error) : make_desktop_backend(options, error);
  if (!backend) {
    err << kName << error << '\n';
    return 1;
  }

  int code = 0;
  {
    // Order matters from here on: each object uses ones declared above it, and destruction in
    // reverse removes the users first.
    ObservedServices observed(backend->services());
    Services services = observed.services();
    std::unique_ptr<DevTools> dev;
    if (services.input) {
      // Wraps the backend's input, so the overlay and reload keys are noticed on the way to the
      // game.
      dev = std::make_unique<DevTools>(*services.input);
      services.input = dev.get();
    }
    std::unique_ptr<InputRecorder> recorder;
    if (!cl.record.empty() && services.input) {
      // Wraps whatever input is current, normally the DevTools layer, and becomes the one the game
      // polls.
      recorder = std::make_unique<InputRecorder>(*services.input);
      services.input = recorder.get();
    }
    SessionSetup setup{.content = content, .services = services, .registry = &registry, .seed = cl.seed,
                       .language = choose_language(cl.language, !cl.headless)};
    // Captures by reference; backend and observed are both declared before `live` and so outlive
    // it.
    setup.extra_fields = [&backend, &observed](StateFields& fields) {
      if (ScriptedAds* ads = backend->scripted_ads()) ads->add_state_fields(fields);
      observed.add_state_fields(fields);
    };
    LiveGame live(setup, *backend);
    int errors = 0;
    if (!live.open(errors)) {
      err << kName << "cannot play " << content << ": " << errors << (errors == 1 ? " error" : " errors")
          << " in the content\n";
      return 1;
    }
    // Refused writing does not stop the game: it goes on with a logged warning and a notice to the
    // player.
    if (const Files* files = backend->services().files; files && !files->write_refusal().empty()) {
      live.scene().log().warning(files->write_refusal());
      live.scene().notice().show(Notice::kNotSaving);
    }
    // Attached only now because there is no scene before open() has succeeded.
    if (recorder) recorder->attach(live.scene());
    if (dev) {
      dev->bind(live.scene(), &live.session().fields);
      backend->add_overlay(dev.get());
    }
    // Takes the overlay off before the tools and the scene it shows go.
    struct OverlayOff {
      Backend& backend;
      DevTools* dev;
      ~OverlayOff() {
        if (dev) backend.remove_overlay(dev);
      }
    } overlay_off{*backend, dev.get()};
    // Null except while a script runs. The callback below captures the variable itself, so it sees
    // the driver once there is one.
    ScriptDriver* driver_ptr = nullptr;
    // Without this, recorder, overlay and driver would keep pointing into the scene that the
    // reload replaced.
    live.on_reloaded = [&](GameSession& s) {
      if (recorder) recorder->attach(s.game.scene());
      if (dev) dev->bind(s.game.scene(), &s.fields);
      if (driver_ptr) driver_ptr->rebind(s.game.scene(), s.engine, &s.fields);
    };

    if (!cl.script.empty()) {
      ScriptedInput* input = backend->scripted_input();
      if (!input) {
        err << kName << "this backend cannot drive the pointer from a script\n";
        return 1;
      }
      GameSession& session = live.session();
      ScriptDriver driver(session.game.scene(), *input, session.engine, out, &session.fields);
      driver_ptr = &driver;
      driver.set_dialogs(backend->scripted_dialogs());
      driver.set_strict(cl.strict);
      driver.set_keys_only(cl.keys);
      driver.set_screenshot([&backend](const std::string& file, std::string& e) {
        return backend->save_screenshot(file, e);
      });
      driver.set_ads(backend->scripted_ads());
      driver.set_reload([&live](std::string&) {
        live.reload();
        return true;
      });
      const ScriptOutcome outcome = driver.run(script.script);
      // The driver goes out of scope at the end of this block, so the callback must not find it
      // afterwards.
      driver_ptr = nullptr;
      // A failed script ends the run here, so the frames, the recording and the screenshot below
      // are skipped.
      if (outcome.status != ScriptStatus::passed) {
        err << outcome.message << '\n';
        return outcome.exit_code();
      }
    }
    if (cl.frames) {
      // Asks `live` for the session again, as the script may have reloaded the game.
      live.session().engine.run(*cl.frames);
    } else if (cl.script.empty()) {
      if (FramePacer* pacer = backend->pacer()) {
        // The window: F5 or a changed file reloads (the folder is looked at twice a second).
        ContentWatcher watcher(content, options.data_dir);
        // The engine is fetched through a function instead of being passed once, so the loop goes
        // on with the new engine after a reload.
        run_window_loop([&live]() -> Engine& { return live.session().engine; }, *pacer, [&](bool look_at_files) {
          // The folder is walked only when look_at_files is set, while a pressed reload key is
          // honoured on any call.
          if ((dev && dev->take_reload()) || (look_at_files && watcher.changed())) live.reload();
        });
      } else {
        // A backend without a pacer has no window loop, so a single frame is run.
        live.session().engine.run(1);
      }
    }
    // A failed recording sets the exit code but does not return, so the screenshot is still tried.
    if (recorder && !recorder->save(cl.record, error)) {
      err << kName << "--record: " << error << '\n';
      code = 1;
    }
    if (!cl.screenshot.empty() && !backend->save_screenshot(cl.screenshot, error)) {
      err << kName << "--screenshot: " << error << '\n';
      code = 1;
    }
  }
  return code;
}

}  // namespace corv
