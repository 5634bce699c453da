/*
 * Gives each entry of the sound table its own player at creation, then plays and stops them by
 * name. Plays are also noted in a store on the scene, which the "sounds" state field reads.
 */
#include "audio/AudioManager.h"

#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/services/audio.h"

namespace corv {

void AudioManager::on_create() {
  Audio* audio = scene().services().audio;
  // Without an audio service the sources stay null, and playing or stopping a known sound does
  // nothing.
  if (!audio) return;
  for (Sound& s : sounds) {
    s.source = audio->create_player();
    s.source->clip = s.clip.path;
    // Copied once: a later change to the entry's volume, pitch or loop doesn't reach its player.
    s.source->volume = s.volume;
    s.source->pitch = s.pitch;
    s.source->loop = s.loop;
  }
}

Sound* AudioManager::find(const std::string& name) {
  // With duplicate names the first entry wins.
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  scene().log().warning("Sound:" + name + "not found!");
  return nullptr;
}

void AudioManager::Play_Sound(const std::string& name) {
  if (Sound* s = find(name); s && s->source) {
    s->source->play();
    auto& played = scene().store<Shared>().played;
    // Drops the oldest note once kKept are held.
    if (played.size() >= Shared::kKept) played.erase(played.begin());
    played.push_back({s->name, s->volume, s->pitch, s->loop});
  }
}

void AudioManager::Stop_Sound(const std::string& name) {
  if (Sound* s = find(name); s && s->source) s->source->stop();
}

}  // namespace corv
