/*
 * Plays clips through SDL_mixer, with one mixer channel for each player. The audio object and its
 * players share one core that holds the device state, the decoded clips and the free channels. A
 * play looks its clip up by path and rounded pitch, loads or resamples it on first use, then
 * restarts the player's own channel. Because the core is shared, a player may outlive the audio
 * object: closing clears the open flag, and players test that flag before they touch the mixer.
 */
#include "backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corv {

struct SdlAudio::Core {
  std::string content_dir;
  Log* log = nullptr;
  bool open = false;
  bool paused = false;
  int channels = 2;      // of the device
  Uint16 format = 0;     // of the device
  int allocated = 0;     // mixer channels
  std::vector<int> free_channels;
  std::set<SdlAudioPlayer*> players;
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    std::vector<std::uint8_t> samples;  // owns a resampled chunk's data
  };
  std::map<std::pair<std::string, int>, Clip> clips;  // (path, pitch in hundredths)
  std::set<std::string> failed;

  // Channels given back by destroyed players are used first, so the mixer grows only when all are
  // taken. With 3 allocated and none free, it grows to 4 and returns channel 3. Returns -1 without
  // a device.
  int take_channel() {
    if (!open) return -1;
    if (!free_channels.empty()) {
      const int c = free_channels.back();
      free_channels.pop_back();
      return c;
    }
    allocated = Mix_AllocateChannels(allocated + 1);
    return allocated - 1;
  }

  Mix_Chunk* chunk(const std::string& clip, float pitch) {
    // std::clamp lets NaN through, and rounding it to an integer has no defined value.
    if (std::isnan(pitch)) pitch = 1;
    // Rounding keeps the number of cached variants small: 1.004 becomes 100 and uses the file as
    // it is, 1.257 becomes 126, and 5 is held at 300.
    const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 3.0f) * 100));
    const auto key = std::make_pair(clip, hundredths);
    if (auto it = clips.find(key); it != clips.end()) return it->second.chunk;
    // Failures are kept by path alone, so a missing file is tried and logged once, whatever pitch
    // is asked for.
    if (failed.count(clip)) return nullptr;
    if (hundredths != 100) {
      // The call at pitch 1 gives key 100, so it cannot recurse further. It also caches the
      // unshifted clip for later pitches.
      Mix_Chunk* base = chunk(clip, 1);
      if (!base) return nullptr;
      const bool s16 = format == AUDIO_S16SYS;
      if (!s16) return base;  // the device opened in another sample format: play at the clip's own pitch
      Clip c;
      c.samples = resample_s16(base->abuf, base->alen, channels, static_cast<float>(hundredths) / 100.0f);
      // The mixer does not copy these samples. Moving the Clip into the map keeps the vector's
      // buffer at the same address, so the chunk's pointer stays valid.
      c.chunk = Mix_QuickLoad_RAW(c.samples.data(), static_cast<Uint32>(c.samples.size()));
      if (!c.chunk) return base;
      return clips.emplace(key, std::move(c)).first->second.chunk;
    }
    const std::string path = content_dir + "/" + clip;
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
      failed.insert(clip);
      log->error("sound \"" + clip + "\" could not be loaded: " + Mix_GetError());
      return nullptr;
    }
    Clip c;
    c.chunk = loaded;
    return clips.emplace(key, std::move(c)).first->second.chunk;
  }

  // Frees every decoded clip (halting the channels that play one) so the next play reads the file again.
  void forget_clips() {
    // Chunks go before the map is cleared: freeing one halts its channels, and only then may the
    // resampled data they were reading be released.
    for (auto& [key, c] : clips) Mix_FreeChunk(c.chunk);
    clips.clear();
    failed.clear();
  }

  // Undoes the constructor's steps in reverse, and does nothing when the device never opened or is
  // already closed.
  void close() {
    if (!open) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : clips) Mix_FreeChunk(c.chunk);
    clips.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
  }
};

// Steps through the input by `pitch` frames per output frame and blends the two nearest input
// frames. At pitch 1.5, output frame 1 lies at 1.5 and is the mean of input frames 1 and 2. Bytes
// beyond the last whole frame are dropped.
std::vector<std::uint8_t> resample_s16(const std::uint8_t* data, std::size_t bytes, int channels, float pitch) {
  channels = std::max(1, channels);
  const std::size_t frame_bytes = 2 * static_cast<std::size_t>(channels);
  const std::size_t in_frames = bytes / frame_bytes;
  // Written as a negation so that a NaN pitch also gives an empty result.
  if (in_frames == 0 || !(pitch > 0)) return {};
  // At least one frame: a clip shorter than the step still sounds (and the copies below never see null).
  const auto out_frames = std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(in_frames) / pitch)));
  std::vector<std::int16_t> in(in_frames * static_cast<std::size_t>(channels));
  std::memcpy(in.data(), data, in.size() * 2);
  std::vector<std::int16_t> out(out_frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < out_frames; ++i) {
    const double pos = static_cast<double>(i) * pitch;
    const std::size_t i0 = std::min(static_cast<std::size_t>(pos), in_frames - 1);
    // The last frame has no successor and is blended with itself: 4 frames at pitch 0.5 give 8,
    // and the eighth, at 3.5, repeats input frame 3.
    const std::size_t i1 = std::min(i0 + 1, in_frames - 1);
    const double t = pos - static_cast<double>(i0);
    for (int ch = 0; ch < channels; ++ch) {
      const double a = in[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
      const double b = in[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)];
      out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)] =
          static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    }
  }
  std::vector<std::uint8_t> bytes_out(out.size() * 2);
  std::memcpy(bytes_out.data(), out.data(), bytes_out.size());
  return bytes_out;
}

SdlAudio::SdlAudio(std::string content_dir, Log& log) : core_(std::make_shared<Core>()) {
  core_->content_dir = std::move(content_dir);
  core_->log = &log;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning(std::string("no audio device, sound is off: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    log.warning(std::string("no audio device, sound is off: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may differ from what was requested. Loaded clips are converted to its real format,
  // which the resampler must therefore know.
  Mix_QuerySpec(&freq, &format, &channels);
  core_->format = format;
  core_->channels = channels;
  // Asking for zero channels removes the mixer's default ones, so the first player gets channel 0.
  core_->allocated = Mix_AllocateChannels(0);
  core_->open = true;
}

SdlAudio::~SdlAudio() {
  core_->close();
}

bool SdlAudio::device_open() const { return core_->open; }

void SdlAudio::forget_clips() {
  if (core_->open) core_->forget_clips();
}

std::unique_ptr<AudioPlayer> SdlAudio::create_player() {
  return std::make_unique<SdlAudioPlayer>(core_, core_->take_channel());
}

void SdlAudio::set_paused(bool paused) {
  core_->paused = paused;
  if (!core_->open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

bool SdlAudio::paused() const { return core_->paused; }

void SdlAudio::sync() {
  if (!core_->open) return;
  for (SdlAudioPlayer* p : core_->players)
    if (p->channel() >= 0) Mix_Volume(p->channel(), static_cast<int>(std::lround(std::clamp(p->volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

SdlAudioPlayer::SdlAudioPlayer(std::shared_ptr<SdlAudio::Core> core, int channel)
    : core_(std::move(core)), channel_(channel) {
  core_->players.insert(this);
}

SdlAudioPlayer::~SdlAudioPlayer() {
  core_->players.erase(this);
  if (channel_ >= 0 && core_->open) {
    Mix_HaltChannel(channel_);
    core_->free_channels.push_back(channel_);
  }
}

void SdlAudioPlayer::play() {
  if (channel_ < 0 || !core_->open || clip.empty()) return;
  Mix_Chunk* chunk = core_->chunk(clip, pitch);
  // Halted even when the clip could not be loaded, so the player's previous sound does not carry
  // on in its place.
  Mix_HaltChannel(channel_);
  if (!chunk) return;
  Mix_Volume(channel_, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel_, chunk, loop ? -1 : 0) < 0) return;
  // A sound started during a pause is held at its beginning until set_paused(false) resumes all
  // channels.
  if (core_->paused) Mix_Pause(channel_);
}

void SdlAudioPlayer::stop() {
  if (channel_ >= 0 && core_->open) Mix_HaltChannel(channel_);
}

// Mix_Playing also counts paused channels, so a sound held by set_paused still reports as playing.
bool SdlAudioPlayer::playing() const { return channel_ >= 0 && core_->open && Mix_Playing(channel_) != 0; }

}  // namespace corv
