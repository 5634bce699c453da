#include "audio/register_audio.h"

#include "audio/AudioManager.h"
#include "audio/sound_traits.h"
#include "core/Global.h"
#include "core/game_checks.h"
#include "platform/content/content_check.h"
#include "platform/content/game_registration.h"
#include "platform/scene/component_registry.h"

namespace corv {

const std::vector<std::string> kGameSoundNames = {"Bg_snd",       "Bgmove_snd",     "Clk_snd",     "clk_snd",
                                                  "move_btn_snd", "wrong_clk_snd",  "Dooropen_snd", "objtake_snd",
                                                  "Objhit_snd",   "iobj_remove_snd", "Gameover_snd"};

namespace {

void check_sounds(Scene& scene, std::vector<LoadProblem>& problems) {
  Node& root = scene.root();
  if (!root.get_component<Global>()) return;
  auto* manager = root.get_component_in_children<AudioManager>(true);
  if (!manager) {
    problems.push_back(problem_at(root, "", "the scene has no AudioManager (the sound table)"));
    return;
  }
  for (const std::string& name : kGameSoundNames) {
    bool found = false;
    for (const Sound& s : manager->sounds) found = found || s.name == name;
    if (!found)
      problems.push_back(problem_at(manager->node(), "AudioManager.sounds", "no entry for the sound \"" + name + "\""));
  }
}
}  // namespace

void register_audio(GameRegistration& r) {
  if (r.components)
    r.components->add<AudioManager>("AudioManager")
        .field("sounds", &AudioManager::sounds)
        .handler("Play_Sound", &AudioManager::Play_Sound)
        .handler("Stop_Sound", &AudioManager::Stop_Sound);
  if (r.checks) r.checks->add("sound table", check_sounds);
}

}  // namespace corv
