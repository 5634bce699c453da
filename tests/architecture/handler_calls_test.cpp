// Calls between components by handler name (call_handler, call_entry, invoke) compile whatever the
// name says; a renamed handler would fail only when the call runs. This reads every such call with a
// literal name in src/ and checks the name against the registry: on the class the call names (the
// receiver, call_entry's class, the file's own class for a bare call), else on some class.
#include "app/component_setup.h"
#include "platform/scene/component_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace corv::testing {
namespace {

namespace fs = std::filesystem;

struct HandlerCallSite {
  std::string where;    // file:line
  std::string cls;      // the class the call is meant for; empty when the code does not say
  std::string handler;
};

// Receivers that are not named after their class.
std::string class_of_receiver(const std::string& receiver) {
  if (receiver == "global" || receiver == "g") return "Global";
  if (receiver == "manager") return "AudioManager";
  return receiver;
}

std::vector<HandlerCallSite> call_sites(const std::string& file, const std::string& text,
                                        const ComponentRegistry& registry) {
  static const std::regex on_receiver(R"re((\w+)(?:\(\))?\s*(?:->|\.)\s*(?:call_handler|invoke|invoke_repeating)\(\s*"(\w+)\")re");
  static const std::regex bare(R"re((^|[^\w>.])(?:call_handler|invoke|invoke_repeating)\(\s*"(\w+)\")re");
  static const std::regex entry(R"re(call_entry\([^,]+,[^,]+,\s*"(\w+)"\s*,\s*"(\w+)\")re");
  static const std::regex entry_on_node(R"re(call_entry_on_node\([^,]+,[^,]+,\s*"(\w+)\")re");
  const std::string own_class = fs::path(file).stem().string();
  std::vector<HandlerCallSite> out;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    if (line.find("call_") == std::string::npos && line.find("invoke") == std::string::npos) continue;
    const std::string where = file + ":" + std::to_string(n);
    auto each = [&](const std::regex& re, auto&& add) {
      for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it) add(*it);
    };
    each(on_receiver, [&](const std::smatch& m) {
      const std::string cls = class_of_receiver(m[1]);
      out.push_back({where, registry.find(cls) ? cls : "", m[2]});
    });
    each(bare, [&](const std::smatch& m) { out.push_back({where, registry.find(own_class) ? own_class : "", m[2]}); });
    each(entry, [&](const std::smatch& m) { out.push_back({where, m[1], m[2]}); });
    each(entry_on_node, [&](const std::smatch& m) { out.push_back({where, "", m[1]}); });
  }
  return out;
}

// Empty when the call resolves; else why not.
std::string problem(const HandlerCallSite& site, const ComponentRegistry& registry) {
  if (!site.cls.empty()) {
    const ClassInfo* cls = registry.find(site.cls);
    if (!cls) return "no class " + site.cls + " is registered";
    return cls->find_handler(site.handler) ? "" : site.cls + " has no handler " + site.handler;
  }
  for (const std::string& name : registry.names())
    if (registry.find(name)->find_handler(site.handler)) return "";
  return "no class has a handler " + site.handler;
}

ComponentRegistry game_registry() {
  ComponentRegistry registry;
  register_all_components(registry);
  return registry;
}

TEST(HandlerCalls, CallSitesAreReadWithTheClassTheyName) {
  const ComponentRegistry registry = game_registry();
  const std::string code =
      "  if (g.EMP_Script) call_entry(scene(), g.EMP_Script, \"EMP_Script\", \"ShowBannerAds\");\n"
      "  global().call_handler(\"skip_adfun\");\n"
      "  invoke(\"check_fun\", kCheckDelay);\n"
      "  if (!g.Zoom_Touch || !g.Zoom_Touch->call_handler(\"hide_show_fun\"))\n"
      "  call_entry_on_node(scene(), &carousel, \"pos_set\");\n"
      "  button->cancel_invoke(\"menu_closed\");\n";
  const auto sites = call_sites("puzzles/NumberLock.cpp", code, registry);
  ASSERT_EQ(sites.size(), 5u);
  EXPECT_EQ(sites[0].cls + "." + sites[0].handler, "EMP_Script.ShowBannerAds");
  EXPECT_EQ(sites[1].cls + "." + sites[1].handler, "Global.skip_adfun");
  EXPECT_EQ(sites[2].cls + "." + sites[2].handler, "NumberLock.check_fun");
  EXPECT_EQ(sites[3].cls + "." + sites[3].handler, "Zoom_Touch.hide_show_fun");
  EXPECT_EQ(sites[4].cls + "." + sites[4].handler, ".pos_set");
  EXPECT_EQ(sites[4].where, "puzzles/NumberLock.cpp:5");

  EXPECT_EQ(problem({"x:1", "Global", "skip_adfun"}, registry), "");
  EXPECT_EQ(problem({"x:1", "NumberLock", "i_remove"}, registry), "NumberLock has no handler i_remove");
  EXPECT_EQ(problem({"x:1", "", "no_such_handler"}, registry), "no class has a handler no_such_handler");
}

TEST(HandlerCalls, EveryCallByNameInTheSourceResolves) {
  const ComponentRegistry registry = game_registry();
  const fs::path src = fs::path(CORV_TEST_DATA) / ".." / ".." / "src";
  std::size_t calls = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string file = fs::relative(entry.path(), src).generic_string();
    if (file.rfind("platform/", 0) == 0) continue;  // the engine names no game handler
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const HandlerCallSite& site : call_sites(file, text.str(), registry)) {
      ++calls;
      const std::string why = problem(site, registry);
      EXPECT_EQ(why, "") << site.where << ": " << why;
    }
  }
  EXPECT_GT(calls, 30u) << "the call sites were not found: is " << src << " the source tree?";
}

}  // namespace
}  // namespace corv::testing
