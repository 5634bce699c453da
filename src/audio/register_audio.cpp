/*
 * Connects the sound table to the rest of the program: its component class, a content check and a
 * state field, each added only when the caller supplied the place for it. The check compares the
 * table with the names the game plays and with those that buttons in the scene pass to the sound
 * handlers.
 */
#include "audio/register_audio.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "audio/sound_traits.h"
#include "core/Global.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/content/state_fields.h"
#include "platform/content/suggest.h"
#include "platform/scene/component_registry.h"
#include "platform/widgets/button.h"

namespace corv {

// Names are matched exactly, so "Clk_snd" and "clk_snd" are two sounds and the table needs both.
const std::vector<std::string> kGameSoundNames = {"Bg_snd",       "Bgmove_snd",     "Clk_snd",     "clk_snd",
                                                  "move_btn_snd", "wrong_clk_snd",  "Dooropen_snd", "objtake_snd",
                                                  "Objhit_snd",   "iobj_remove_snd", "Gameover_snd"};

namespace {

void check_sounds(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  // A scene whose root has no Global is not held to the game's sound list and passes.
  if (!root.get_component<Global>()) return;
  auto* manager = root.get_component_in_children<AudioManager>(true);
  // One problem stands for the whole missing table; going on would need the manager's entries.
  if (!manager) {
    problems.push_back(problem_at(root, "", "the scene has no AudioManager (the sound table)"));
    return;
  }
  std::vector<std::string> table;
  for (const Sound& s : manager->sounds) table.push_back(s.name);
  // Compares whole names with their case, as AudioManager::find does, so a name that passes here
  // is found in play.
  auto in_table = [&](const std::string& name) { return std::find(table.begin(), table.end(), name) != table.end(); };
  for (const std::string& name : kGameSoundNames)
    if (!in_table(name))
      problems.push_back(problem_at(manager->node(), "AudioManager.sounds",
                                    "no entry for the sound \"" + name + "\"" + did_you_mean(name, table)));
  // Buttons that play or stop a sound by name.
  auto walk = [&](auto& self, const Node& n) -> void {
    if (const auto* button = n.get_component<Button>())
      for (std::size_t i = 0; i < button->bindings.size(); ++i) {
        const ButtonBinding& b = button->bindings[i];
        // Null when the argument isn't a string; such a binding is skipped.
        const auto* name = std::get_if<std::string>(&b.argument);
        // The index in the message counts from 0, so a wrong name in a button's third binding is
        // reported at Button.bindings[2].
        if ((b.handler == "Play_Sound" || b.handler == "Stop_Sound") && name && !in_table(*name))
          problems.push_back(problem_at(n, "Button.bindings[" + std::to_string(i) + "]",
                                        "no sound \"" + *name + "\" in the sound table" + did_you_mean(*name, table)));
      }
    for (const auto& child : n.children()) self(self, *child);
  };
  // The lambda gets itself as an argument because it can't refer to itself by name while being
  // defined. It visits a node before its children, starting from the root.
  walk(walk, root);
}
}  // namespace

void register_audio(GameRegistration& r) {
  // These names are what scene files use: button bindings refer to the handlers by the same
  // strings that check_sounds compares, so a renamed handler has to change in both places.
  if (r.components)
    r.components->add<AudioManager>("AudioManager")
        .field("sounds", &AudioManager::sounds)
        .handler("Play_Sound", &AudioManager::Play_Sound)
        .handler("Stop_Sound", &AudioManager::Stop_Sound);
  if (r.checks) r.checks->add("sound table", check_sounds);
  // The field captures the scene pointer, so the scene must outlive the fields. It reads the store
  // on each call and so includes sounds played after registration.
  if (r.state_fields && r.scene)
    r.state_fields->add("sounds", [sc = r.scene] {
      Json out = Json::array();
      for (const auto& p : sc->store<AudioManager::Shared>().played)
        out.push_back({{"name", p.name}, {"volume", p.volume}, {"pitch", p.pitch}, {"loop", p.loop}});
      return out;
    });
}

}  // namespace corv
