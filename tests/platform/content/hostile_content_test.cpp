// Content shaped to cost far more than its size, or to reach past the content: each is refused with
// its limit's message, quickly and without a crash.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/anim/particle_effect.h"
#include "platform/content/scene_loader.h"
#include "platform/content/settings.h"
#include "platform/scene/engine_components.h"
#include "platform/scene/node.h"
#include "scene_fixture.h"

namespace corv {
namespace {

namespace fs = std::filesystem;

// Writes oversized, too deeply nested, duplicated or out-of-range content to a temporary
// directory, loads it, and checks the message and what was built. A test puts extra files in place
// with write, then calls load, which replaces scene.json, starts from a reset scene and fresh
// settings, and returns the problems for all to turn into text. Files written earlier in a test
// stay for its later loads, so the order of the steps matters. The player's configuration lives
// beside the content directory, not in it, and is found through XDG_CONFIG_HOME. The free
// functions generate the large scene texts.
struct HostileContent : ::testing::Test {
  testing::SceneFixture fx;
  // A member, not a local of load, because the scene is given a pointer to it and tests read it
  // after load returns.
  Settings settings;
  fs::path base = fs::temp_directory_path() / ("corv_hostile_" + std::to_string(::getpid()));
  // Built from `base`, which must therefore be declared first.
  fs::path dir = base / "content";
  HostileContent() {
    register_engine_components(fx.registry);
    // Clears what an interrupted run with the same process id may have left.
    fs::remove_all(base);
    fs::create_directories(dir);
    // Tests open config.json here with an ofstream, which does not create directories.
    fs::create_directories(base / "config" / "corvanth");
    ::setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    ::unsetenv("CORV_URL_OPENER");
  }
  ~HostileContent() override { fs::remove_all(base); }
  // Binary mode keeps the PNG bytes unchanged on every platform.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }
  LoadResult load(const std::string& scene, ExpansionLimits limits = {}) {
    write("scene.json", scene);
    fx.reset();
    // A new object, so that no value from an earlier load in the same test can satisfy a later
    // check.
    settings = Settings();
    fx.scene->services().settings = &settings;
    LoadOptions options{dir.string()};
    options.limits = limits;
    return load_scene(*fx.scene, options);
  }
  // Marks warnings, so a comparison of the whole text also notices when an error becomes a warning
  // or the reverse.
  static std::string all(const LoadResult& r) {
    std::string out;
    for (const auto& p : r.problems) out += p.format() + (p.error ? "" : " (warning)") + "\n";
    return out;
  }
};

// nested(3) is "[[[]]]".
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(HostileContent, DeeplyNestedJsonIsRefusedInEveryFileTheGameReads) {
  write("settings.json", "{\"deep\": " + nested(200000) + "}");
  const LoadResult r = load(R"({"root": {}})");
  EXPECT_NE(all(r).find("settings.json: -: -: invalid JSON: JSON nested deeper than 256 levels"), std::string::npos)
      << all(r);
  // settings.json still holds the deep value from above, so this load reports more than the scene;
  // hence the search for one message instead of a full comparison.
  const LoadResult scene = load("{\"root\": {\"tag\": " + nested(200000) + "}}");
  EXPECT_NE(all(scene).find("scene.json: -: -: JSON nested deeper than 256 levels"), std::string::npos) << all(scene);
  // The player's configuration file too.
  std::ofstream(base / "config" / "corvanth" / "config.json") << "{\"url_opener\": " + nested(200000) + "}";
  // Replaced so that the settings file no longer adds its own nesting problem to the load that
  // tests config.json.
  write("settings.json", "{}");
  const LoadResult config = load(R"({"root": {}})");
  EXPECT_NE(all(config).find("config.json: -: -: invalid JSON: JSON nested deeper"), std::string::npos) << all(config);
  // Just within the limit is fine.
  write("settings.json", "{\"deep\": " + nested(255) + "}");
  // The deep config.json must go first, because the next check expects no problems at all. The
  // enclosing object counts as a level: 1 + 255 arrays is exactly the 256 allowed.
  fs::remove(base / "config" / "corvanth" / "config.json");
  EXPECT_TRUE(load(R"({"root": {}})").problems.empty());
}

TEST_F(HostileContent, DuplicateKeysAreWarnedAboutWithWhereTheyAre) {
  write("settings.json", R"({"website_name": "a", "website_name": "b"})");
  const LoadResult r =
      load(R"({"root": {"children": [{"name": "x", "tag": "t"}, {"name": "y", "tag": "a", "tag": "b"}]}})");
  // Warnings leave the result ok; only the text shows them.
  EXPECT_TRUE(r.ok()) << all(r);
  // Column 77 is where the second "tag" key of "y" starts, not the first. Scene problems come
  // before settings problems, and the settings line carries no position.
  EXPECT_EQ(all(r),
            "scene.json:1:77: -: -: duplicate key /root/children/1/tag: the last value counts (warning)\n"
            "settings.json: -: -: duplicate key /website_name: the last value counts (warning)\n");
  EXPECT_EQ(fx.root().require("y").tag, "b");
  EXPECT_EQ(settings.get_string("website_name"), "b");
}

TEST_F(HostileContent, ParticleCountsAndRatesHaveLimits) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("burst_count": 2147483647)", "Particles.burst_count: must be from 0 to 10000, found 2147483647"},
      {R"("max_particles": 10000000)", "Particles.max_particles: must be from 0 to 10000, found 10000000"},
      {R"("rate": 3e38)", "Particles.rate: must be from 0.0 to 10000.0, found 3e+38"},
      {R"("rate": -1)", "Particles.rate: must be from 0.0 to 10000.0, found -1"},
  };
  for (const auto& [field, message] : cases) {
    SCOPED_TRACE(field);
    const LoadResult r =
        load(std::string(R"({"root": {"children": [{"name": "p", "components": [{"type": "Particles", )") + field +
             "}]}]}}");
    // Column 75 is the start of the field, right after the component's type. Equality also rules
    // out a second problem.
    EXPECT_EQ(all(r), std::string("scene.json:1:75: p: ") + message + "\n");
  }
  // Values set by code are clamped: a huge stream and cap stay within the limit, with no overflow.
  load(R"({"root": {"children": [{"name": "p", "components": [{"type": "Particles", "burst_count": 0}]}]}})");
  // Loading checks only what the file says; fields set directly on the component bypass that, so
  // the effect has to apply its limit itself while it runs.
  auto* fxp = fx.root().require("p").get_component<ParticleEffect>();
  fxp->max_particles = INT_MAX;
  fxp->burst_count = INT_MAX;
  fxp->rate = 3e38f;
  fxp->loop = true;
  // Long enough that no particle expires within the few frames run here, so the count can stay at
  // the cap.
  fxp->lifetime = 100;
  fx.frames();
  fxp->play();
  fx.frames(3);
  // Equality shows both sides: the burst and stream fill the effect up, and neither INT_MAX nor
  // 3e38 gets past the constant.
  EXPECT_EQ(fxp->particles().size(), static_cast<std::size_t>(ParticleEffect::kMaxParticles));
}

// A template chain: T0 uses T1 uses T2 ...
std::string template_chain(int n) {
  // template_chain(2) makes T0 use T1 and T1 use T2, which uses nothing. No template contains
  // itself, so only the depth limit can stop it.
  std::string t = "{";
  for (int i = 0; i < n; ++i)
    t += "\"T" + std::to_string(i) + "\": {\"name\": \"n\", \"use\": \"T" + std::to_string(i + 1) + "\"},";
  t += "\"T" + std::to_string(n) + "\": {\"name\": \"n\"}}";
  return R"({"templates": )" + t + R"(, "root": {"children": [{"use": "T0"}]}})";
}

// One children list of `lists` repetitions of 10,000 items each.
std::string wide_list(int lists) {
  // The list index goes into the names (r0_, r1_), so no two repetitions make the same name.
  // wide_list(2) stands for 20,000 nodes.
  std::string c;
  for (int i = 0; i < lists; ++i)
    c += std::string(i ? "," : "") + "{\"repeat\": {\"name\": \"r" + std::to_string(i) + "_{n}\", \"count\": 10000}}";
  return R"({"root": {"children": [)" + c + "]}}";
}

// A repetition of 10,000 items, each with its own entry in "items".
std::string repeat_with_items(int n) {
  // Keys run from b1 to match the names that "b{n}" produces, as numbering starts at 1.
  std::string items;
  for (int i = 1; i <= n; ++i)
    items += std::string(i > 1 ? "," : "") + "\"b" + std::to_string(i) + "\": {\"tag\": \"t\"}";
  return R"({"root": {"children": [{"repeat": {"name": "b{n}", "count": )" + std::to_string(n) + R"(}, "items": {)" +
         items + "}}]}}";
}

// One object of `n` keys, each holding an object.
std::string many_keys(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\": {}";
  return R"({"root": {"children": [{"name": "a", "components": [{"type": "Animation", "x": {)" + keys + "}}]}]}}";
}

// The wide shapes run against limits a tenth of the real ones (which are measured in release builds:
// see docs/reliability.md); what matters is that expansion stops when the limit is reached.
constexpr ExpansionLimits kSmall{20000, 200000};

TEST_F(HostileContent, ATemplateChainStopsAtTheNestingLimit) {
  const LoadResult r = load(template_chain(1000));
  EXPECT_NE(all(r).find("use: templates used within each other deeper than 64 levels"), std::string::npos)
      << all(r).substr(0, 500);
  // The chain must end in a few messages, not one for each of its 1000 templates.
  EXPECT_LT(r.problems.size(), 5u);
}

TEST_F(HostileContent, AWideListStopsAtTheNodeLimitWhileExpanding) {
  // 30 x 10,000 = 300,000 nodes against a limit of 20,000.
  const LoadResult r = load(wide_list(30), kSmall);
  EXPECT_NE(all(r).find(": Canvas: children: more than 20000 nodes"), std::string::npos) << all(r);
  EXPECT_EQ(fx.root().child_count(), 0u) << "nothing is built from a list cut short";
}

TEST_F(HostileContent, AListBeyondTheNodeLimitIsRefusedBeforeItsEntriesAreMade) {
  // Nothing of the list is expanded: its first entry's unknown template is never reached.
  std::string list = wide_list(30);
  // The first '[' opens the root's children, so the bad entry becomes the first of the list.
  // Expanding even one entry would report it.
  list.insert(list.find('[') + 1, R"({"use": "Nope"}, )");
  const LoadResult r = load(list, kSmall);
  EXPECT_NE(all(r).find(": Canvas: children: more than 20000 nodes"), std::string::npos) << all(r);
  // The absence of "Nope" is the proof that the size was added up before any entry was expanded.
  EXPECT_EQ(all(r).find("Nope"), std::string::npos) << all(r);
  EXPECT_EQ(fx.root().child_count(), 0u);
  // A list of the limit itself is made.
  const LoadResult at_limit = load(wide_list(2), kSmall);
  // 2 x 10,000 nodes equals the limit, which is therefore inclusive and leaves the root itself
  // uncounted.
  EXPECT_TRUE(at_limit.ok()) << all(at_limit).substr(0, 500);
  EXPECT_EQ(fx.root().child_count(), 20000u);
}

TEST_F(HostileContent, BulkyItemsStopAtTheValueLimitWhileExpanding) {
  // 300 zeros for each of 10,000 items is 3,000,000 values. The zeros alone pass 200,000 at the
  // 667th item, while 10,000 nodes stay below the node limit, so only the value limit can be the
  // one that answers.
  std::string bulk = "[0";
  for (int i = 0; i < 299; ++i) bulk += ",0";
  const LoadResult r =
      load(R"({"root": {"children": [{"repeat": {"name": "b{n}", "count": 10000}, "tag": )" + bulk + "]}]}}", kSmall);
  EXPECT_NE(all(r).find(": Canvas: children: nodes of more than 200000 values in all"), std::string::npos)
      << all(r).substr(0, 500);
  EXPECT_EQ(fx.root().child_count(), 0u);
}

TEST_F(HostileContent, ARepetitionsItemsAreNotCopiedIntoEveryItem) {
  // Copying the whole "items" object into each node would make 10,000 x 10,000 = 100 million
  // entries. The load runs with the default limits and must still succeed.
  const LoadResult r = load(repeat_with_items(10000));
  EXPECT_TRUE(r.ok()) << all(r).substr(0, 500);
  ASSERT_EQ(fx.root().child_count(), 10000u);
  // Leaving the copies out must not lose an item's own entry.
  EXPECT_EQ(fx.root().require("b9999").tag, "t");
}

TEST_F(HostileContent, AnObjectOfManyKeysParsesInLinearTime) {
  // Comparing each key with all earlier ones would take about 3.2 billion comparisons (80,000 x
  // 80,000 / 2). No time is asserted; the unknown-field message shows that parsing reached the
  // end.
  const LoadResult r = load(many_keys(80000));
  EXPECT_NE(all(r).find("a: Animation.x: unknown field"), std::string::npos) << all(r).substr(0, 500);
}

TEST_F(HostileContent, BitmapSpritesLargerThanTheImageLimitAreRefusedFromTheirHeader) {
  // Makes only the signature and header chunk of a PNG, with no pixel data, so the size in a
  // message can come from nowhere but the header.
  auto png = [](std::uint32_t w, std::uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    // The explicit length is needed because the literal starts with zero bytes, at which a plain C
    // string would end.
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // Width, then height, each as four bytes with the highest first: 4097 becomes 00 00 10 01.
    for (std::uint32_t v : {w, h})
      for (int s = 24; s >= 0; s -= 8) b += static_cast<char>(v >> s & 0xff);
    b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return b;
  };
  write("huge.png", png(100000, 100000));
  // One pixel high, so the limit is shown to hold for each side and not for the area.
  write("wide.png", png(4097, 1));
  write("fine.png", png(4096, 4096));
  const LoadResult r = load(R"({"root": {"children": [
      {"name": "a", "components": [{"type": "Sprite", "sprite": "huge.png"}]},
      {"name": "b", "components": [{"type": "Sprite", "sprite": "wide.png"}]},
      {"name": "c", "components": [{"type": "Sprite", "sprite": "fine.png"}]}]}})");
  // The full comparison also shows that fine.png, at exactly 4096 a side, brings no problem.
  EXPECT_EQ(all(r),
            "scene.json:2:55: a: Sprite.sprite: sprite \"huge.png\" is 100000 x 100000 pixels; at most 4096 a side\n"
            "scene.json:3:55: b: Sprite.sprite: sprite \"wide.png\" is 4097 x 1 pixels; at most 4096 a side\n");
}

TEST_F(HostileContent, TheOpenerProgramIsThePlayersChoiceNeverTheContents) {
  write("settings.json", R"({"url_opener": "/bin/sh"})");
  LoadResult r = load(R"({"root": {}})");
  // The setting is dropped with a warning, and the scene still loads.
  EXPECT_TRUE(r.ok());
  EXPECT_NE(all(r).find("settings.json: -: url_opener: chosen by the player, never by the content: ignored; set "
                        "CORV_URL_OPENER or put it in " +
                        (base / "config" / "corvanth" / "config.json").string() + " (warning)"),
            std::string::npos)
      << all(r);
  EXPECT_EQ(settings.get_string("url_opener"), "");

  std::ofstream(base / "config" / "corvanth" / "config.json") << R"({"url_opener": "my-opener"})";
  load(R"({"root": {}})");
  // settings.json still names its own program, so this shows that the player's file is the one
  // that counts.
  EXPECT_EQ(settings.get_string("url_opener"), "my-opener");
  ::setenv("CORV_URL_OPENER", "env-opener", 1);
  // Each load fills new settings, so a changed source takes effect only after loading again.
  load(R"({"root": {}})");
  // config.json is still in place: the environment variable wins over it.
  EXPECT_EQ(settings.get_string("url_opener"), "env-opener");
  ::unsetenv("CORV_URL_OPENER");
}

}  // namespace
}  // namespace corv
