// SDL_mixer players on the dummy audio driver: play, stop, restart, loop, pitch, global pause, no device.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "app/content_location.h"
#include "backends/sdl/sdl_audio.h"
#include "wait_for.h"

namespace corv::testing {
namespace {

// A mono 16-bit sine of `seconds` at 44100 Hz.
void write_wav(const std::string& path, double seconds) {
  // 0.15 seconds gives 6615 frames, which at two bytes each is 13230 bytes of samples.
  const std::uint32_t rate = 44100, frames = static_cast<std::uint32_t>(seconds * rate);
  // Both helpers write the value's bytes as they lie in memory, which is the order WAV expects on
  // a little-endian machine.
  auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The RIFF size counts what follows this field: 36 bytes of headers plus the samples, so 13266
  // for 6615 frames.
  u32(o, 36 + frames * 2);
  o.write("WAVEfmt ", 8);
  u32(o, 16);
  u16(o, 1);
  u16(o, 1);
  u32(o, rate);
  u32(o, rate * 2);
  u16(o, 2);
  u16(o, 16);
  o.write("data", 4);
  u32(o, frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

struct SdlAudioTest : ::testing::Test {
  // The process id keeps test processes running side by side from overwriting each other's clips.
  std::string dir = ::testing::TempDir() + "sdl_audio_test_" + std::to_string(::getpid());
  SilentLog log;
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The final 1 replaces a value already set, including the unusable driver name that the last
    // test leaves in the environment. The tests construct SdlAudio in their bodies, after this has
    // run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(dir);
    write_wav(dir + "/beep.wav", 0.15);
  }
};

TEST_F(SdlAudioTest, PlayStopRestartLoopAndPause) {
  SdlAudio audio(dir, log);
  ASSERT_TRUE(audio.device_open()) << "the dummy driver opens";
  auto a = audio.create_player();
  auto b = audio.create_player();
  a->clip = "beep.wav";
  b->clip = "beep.wav";

  a->play();
  EXPECT_TRUE(a->playing());
  EXPECT_FALSE(b->playing());
  a->play();  // restarts on its own channel
  // Channel -1 asks for the count over all channels, so a second channel taken by the restart
  // would show here as 2.
  EXPECT_EQ(Mix_Playing(-1), 1) << "a player never overlaps itself";
  b->play();
  EXPECT_EQ(Mix_Playing(-1), 2);
  a->stop();
  EXPECT_FALSE(a->playing());
  EXPECT_TRUE(b->playing());

  // The mixer plays on a thread of its own, so the end of the 0.15 second clip has to be waited
  // for.
  EXPECT_TRUE(wait_for([&] { return !b->playing(); })) << "a clip that is not looped ends";

  // Started together, the looped clip plays on past the end of the other.
  a->loop = true;
  a->play();
  b->play();
  ASSERT_TRUE(wait_for([&] { return !b->playing(); }));
  EXPECT_TRUE(a->playing()) << "a looped clip goes on";

  audio.set_paused(true);
  EXPECT_TRUE(audio.paused());
  // Only the looped player still has sound here, because b has run out; starting b below brings
  // the count to 2.
  EXPECT_EQ(Mix_Paused(-1), 1);
  b->play();  // starts paused while everything is paused
  EXPECT_EQ(Mix_Paused(-1), 2);
  audio.set_paused(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(a->playing());
  // The start made during the pause was held back, not dropped.
  EXPECT_TRUE(b->playing());

  // Volume follows the player each frame.
  a->volume = 0.5f;
  audio.sync();
  const auto* pa = dynamic_cast<SdlAudioPlayer*>(a.get());
  ASSERT_NE(pa, nullptr);
  // A volume of -1 reads the channel's setting without changing it.
  EXPECT_EQ(Mix_Volume(pa->channel(), -1), MIX_MAX_VOLUME / 2);

  // A destroyed player stops and frees its channel for the next one.
  const int channel = pa->channel();
  // The channel number was copied out first because pa points into the player destroyed here.
  a.reset();
  EXPECT_EQ(Mix_Playing(channel), 0);
  auto c = audio.create_player();
  EXPECT_EQ(dynamic_cast<SdlAudioPlayer*>(c.get())->channel(), channel);
}

TEST_F(SdlAudioTest, PitchResamplesTheClipOncePerValue) {
  SdlAudio audio(dir, log);
  ASSERT_TRUE(audio.device_open());
  auto p = audio.create_player();
  p->clip = "beep.wav";
  const int channel = dynamic_cast<SdlAudioPlayer*>(p.get())->channel();
  p->play();
  // The chunk on the channel shows which samples the player chose: its length reveals the
  // resampling, its address whether a chunk was reused.
  const Mix_Chunk* normal = Mix_GetChunk(channel);
  ASSERT_NE(normal, nullptr);
  p->pitch = 2;
  p->play();
  const Mix_Chunk* high = Mix_GetChunk(channel);
  ASSERT_NE(high, nullptr);
  // Lengths are compared as ratios because alen counts bytes in the device's format, not the
  // file's. The 16 bytes of slack allow for rounding to whole frames.
  EXPECT_NEAR(static_cast<double>(high->alen), normal->alen / 2.0, 16);
  p->play();
  EXPECT_EQ(Mix_GetChunk(channel), high) << "the resampled clip is kept";
  p->pitch = 0.5f;
  p->play();
  EXPECT_NEAR(static_cast<double>(Mix_GetChunk(channel)->alen), normal->alen * 2.0, 16);

  // Resampling keeps the channels interleaved: a stereo ramp at pitch 2 keeps every other frame.
  std::vector<std::int16_t> ramp;
  // Frame i holds i * 100 on the left and -i on the right, so a swapped or shifted channel changes
  // the values.
  for (int i = 0; i < 8; ++i) ramp.insert(ramp.end(), {static_cast<std::int16_t>(i * 100), static_cast<std::int16_t>(-i)});
  // Eight frames at pitch 2 leave frames 0, 2, 4 and 6. Samples 2 and 3 are then both sides of
  // frame 2 (200, -2), and sample 6 is the left side of frame 6 (600).
  const auto out = resample_s16(reinterpret_cast<const std::uint8_t*>(ramp.data()), ramp.size() * 2, 2, 2);
  ASSERT_EQ(out.size(), 4u * 2 * 2);
  const auto* s = reinterpret_cast<const std::int16_t*>(out.data());
  EXPECT_EQ(s[2], 200);
  EXPECT_EQ(s[3], -2);
  EXPECT_EQ(s[6], 600);
}

TEST_F(SdlAudioTest, PitchAtTheLimitsKeepsVeryShortClipsAudible) {
  struct Case {
    std::size_t frames;
    float pitch;
    std::size_t out_frames;
  };
  // The length is frames divided by pitch, but at least one frame for a clip that has any: 7 at
  // pitch 3 gives 2, 1 at pitch 3 gives 1 instead of 0, and an empty clip stays empty.
  const Case cases[] = {{1, 3, 1}, {2, 3, 1}, {3, 3, 1}, {7, 3, 2}, {1, 0.1f, 10}, {3, 0.1f, 30}, {0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames at pitch " << c.pitch);
    // With every sample at 1000, blending neighbours still gives 1000, so another value in the
    // output means something outside the clip was mixed in.
    const std::vector<std::int16_t> in(c.frames * 2, 1000);
    const auto out = resample_s16(reinterpret_cast<const std::uint8_t*>(in.data()), in.size() * 2, 2, c.pitch);
    ASSERT_EQ(out.size(), c.out_frames * 2 * 2);
    for (std::size_t i = 0; i < out.size() / 2; ++i)
      EXPECT_EQ(reinterpret_cast<const std::int16_t*>(out.data())[i], 1000) << "sample " << i;
  }

  write_wav(dir + "/tick.wav", 3.0 / 44100);  // three frames
  SdlAudio audio(dir, log);
  ASSERT_TRUE(audio.device_open());
  auto p = audio.create_player();
  p->clip = "tick.wav";
  const int channel = dynamic_cast<SdlAudioPlayer*>(p.get())->channel();
  p->play();
  ASSERT_NE(Mix_GetChunk(channel), nullptr);
  const Uint32 normal = Mix_GetChunk(channel)->alen;
  // The ratio is the expected length against the unpitched one, 1 / pitch; a pitch that is not a
  // number must play at normal length.
  struct Pitch {
    float pitch;
    double ratio;
  };
  for (const Pitch& c : {Pitch{3, 1.0 / 3}, Pitch{0.1f, 10}, Pitch{std::nanf(""), 1}}) {
    SCOPED_TRACE(c.pitch);
    p->pitch = c.pitch;
    p->play();
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    ASSERT_NE(chunk, nullptr);
    EXPECT_GT(chunk->alen, 0u);
    // The expected size does not go below 4 bytes, one 16-bit stereo frame.
    EXPECT_NEAR(static_cast<double>(chunk->alen), std::max(4.0, normal * c.ratio), 4);
  }
}

// The built-in game's music is Ogg Vorbis: decoded whole into one chunk, it loops like a WAV clip.
TEST_F(SdlAudioTest, TheBuiltInOggMusicDecodesAndLoops) {
  if (builtin_content_dir().empty()) GTEST_SKIP() << "no built-in content";
  SdlAudio audio(builtin_content_dir(), log);
  ASSERT_TRUE(audio.device_open());
  auto music = audio.create_player();
  music->clip = "sounds/music.ogg";
  music->loop = true;
  music->play();
  // Checked before playing(), so that a decoding error appears with its text and not just as a
  // silent player.
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::error) << l.text;
  ASSERT_TRUE(music->playing());
  int channel = -1;
  // Passing -1 returns the number of channels without changing it. The music is the only sound, so
  // the one busy channel is its own.
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c)) channel = c;
  ASSERT_GE(channel, 0);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  const Mix_Chunk* chunk = Mix_GetChunk(channel);
  ASSERT_NE(chunk, nullptr);
  // Bytes divided by bytes per second, at two bytes a sample: 44100 Hz stereo is 176400 bytes a
  // second, so ten seconds need 1764000.
  const double seconds = static_cast<double>(chunk->alen) / (freq * channels * 2);
  EXPECT_GT(seconds, 10) << "the whole loop is decoded, not a fragment";
  EXPECT_LT(seconds, 60);
}

TEST_F(SdlAudioTest, MissingClipAndMissingDeviceAreSilent) {
  {
    // The inner block destroys this SdlAudio before the driver name changes below, so the next one
    // has to open the device anew.
    SdlAudio audio(dir, log);
    auto p = audio.create_player();
    p->clip = "absent.wav";
    p->play();
    p->play();
    EXPECT_FALSE(p->playing());
    int errors = 0;
    for (const LogLine& l : log.lines()) errors += l.level == LogLevel::error && l.text.find("absent.wav") != std::string::npos;
    // Two plays of the absent clip leave a single error, so a sound triggered repeatedly does not
    // flood the log.
    EXPECT_EQ(errors, 1);
  }
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  log.clear();
  SdlAudio audio(dir, log);
  EXPECT_FALSE(audio.device_open());
  EXPECT_TRUE(log.contains("no audio device"));
  auto p = audio.create_player();
  p->clip = "beep.wav";
  p->play();
  EXPECT_FALSE(p->playing());
  // The paused state is remembered even without a device.
  audio.set_paused(true);
  EXPECT_TRUE(audio.paused());
}

}  // namespace
}  // namespace corv::testing
