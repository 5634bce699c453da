/*
 * Forwards audio calls to the page, which knows each player by an integer id. Destroying a player
 * also stops its sound.
 */
#include "backends/web/web_audio.h"

#include <emscripten/emscripten.h>

EM_JS(void, corv_js_audio_play, (int id, const char* clip, float volume, float pitch, int loop),
      { Module.corv.audioPlay(id, UTF8ToString(clip), volume, pitch, loop != 0); });
EM_JS(void, corv_js_audio_stop, (int id), { Module.corv.audioStop(id); });
EM_JS(int, corv_js_audio_playing, (int id), { return Module.corv.audioPlaying(id) ? 1 : 0; });
EM_JS(void, corv_js_audio_pause, (int paused), { Module.corv.audioPause(paused != 0); });

namespace corv {

namespace {

class WebPlayer : public AudioPlayer {
 public:
  explicit WebPlayer(int id) : id_(id) {}
  ~WebPlayer() override { corv_js_audio_stop(id_); }
  // Clip, volume, pitch and loop are read here, so a later change to them reaches the page only
  // with the next play().
  void play() override { corv_js_audio_play(id_, clip.c_str(), volume, pitch, loop ? 1 : 0); }
  void stop() override { corv_js_audio_stop(id_); }
  bool playing() const override { return corv_js_audio_playing(id_) != 0; }

 private:
  int id_;
};

}  // namespace

// Ids count up from 1 and are not reused, so a new player cannot control an old one's sound.
std::unique_ptr<AudioPlayer> WebAudio::create_player() { return std::make_unique<WebPlayer>(next_id_++); }

void WebAudio::set_paused(bool paused) {
  paused_ = paused;
  corv_js_audio_pause(paused ? 1 : 0);
}

}  // namespace corv
