#pragma once
// One loaded game on a content folder (its scene, state fields and frame loop), and what a reload
// carries from the running game to the newly loaded one.
#include <functional>
#include <memory>
#include <string>

#include "app/content_scene.h"
#include "platform/content/state_fields.h"
#include "platform/scene/engine.h"

namespace corv {

class ComponentRegistry;

struct GameSession {
  GameSession(const std::string& content, Services services, const ComponentRegistry& registry,
              const std::string& language = StringTable::kBaseLanguage)
      : game(content, services, registry, language) {}
  ContentScene game;
  StateFields fields;
  Engine engine{game.scene()};
};

struct SessionSetup {
  std::string content;
  Services services;
  const ComponentRegistry* registry = nullptr;
  std::uint32_t seed = 0;
  std::string language = StringTable::kBaseLanguage;  // of the texts (see choose_language)
  // Adds the fields of the run's services (ads, observed services) to each session's fields.
  std::function<void(StateFields&)> extra_fields;
};

// Loads the content folder and checks its game's scene contract, logging every problem. nullptr when
// any is an error; `errors` is their number and `first_error`, when given, gets the first as logged.
std::unique_ptr<GameSession> open_session(const SessionSetup& setup, int& errors, std::string* first_error = nullptr);

class Backend;

// The running game of a run: its session and the reload that replaces it.
class LiveGame {
 public:
  LiveGame(SessionSetup setup, Backend& backend) : setup_(std::move(setup)), backend_(backend) {}
  // Loads the first session (see open_session) and hands the backend its settings; false when the
  // content has errors.
  bool open(int& errors);
  GameSession& session() { return *session_; }
  Scene& scene() { return session_->game.scene(); }

  // Loads the content again. Without errors the new scene is started, takes the game state of the
  // running one (carry_over_game_state) and replaces it: true. With errors the running game goes on
  // with a notice that says so and names the first (reload_refusal_notice), shown until a reload
  // succeeds: false.
  bool reload();
  // Called with the new session after a reload replaced the old one.
  std::function<void(GameSession&)> on_reloaded;

 private:
  SessionSetup setup_;
  Backend& backend_;
  std::unique_ptr<GameSession> session_;
};

// Gives the freshly started `to` the game state of `from`: the class-wide fields of the game (progress, the
// open room and view, the gates, the trigger of the open view, the end of the game, the sounds played),
// the inventory bar (one box per entry of inv_arr), which objects are shown, for every object both scenes
// have by path, the components' handler calls to come, and the open puzzle's own state as far as its
// kind takes it (Puzzle::take_state); an open in-game menu stays open and slid in. Tweens start afresh:
// a slide of the menu ends where it was going, and input held shut is open again.
void carry_over_game_state(Scene& from, Scene& to);

// The notice shown when changed content could not be loaded: the number of errors and the first, as
// logged (its place first, `file:line:column`), cut to fit the notice.
std::string reload_refusal_notice(int errors, const std::string& first_error);

}  // namespace corv
