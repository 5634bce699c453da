// docs/content.md carries the scene contract exactly as the checks define it.
#include "app/component_setup.h"
#include "app/contract_doc.h"
#include "platform/scene/component_registry.h"
#include "puzzles/puzzle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corv {
namespace {

std::string doc(const char* name) {
  std::ifstream in(std::string(CORV_TEST_DATA "/../../docs/") + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContractDoc, TheContentDocShowsTheContractTheChecksUse) {
  const std::string contract = scene_contract_markdown();
  EXPECT_NE(doc("content.md").find(contract), std::string::npos)
      << "docs/content.md must hold the contract as the checks define it; replace its paragraph with:\n"
      << contract;
  EXPECT_NE(contract.find("`Title/Play_Page/Resume`"), std::string::npos);
}

// Every registered class and field, with its type and range, and every handler.
TEST(ContractDoc, TheContentDocListsEveryRegisteredClassAndField) {
  const std::string reference = registry_reference_markdown();
  EXPECT_NE(doc("content.md").find(reference), std::string::npos)
      << "docs/content.md must hold the class reference as the registry defines it; replace its tables with:\n"
      << reference;
  EXPECT_NE(reference.find("| `Bg_Enter` | `left_bg_num` | int |  |"), std::string::npos);
  EXPECT_NE(reference.find("| `Particles` | `burst_count` | int | 0 to 10000 |"), std::string::npos);
  EXPECT_NE(reference.find("| `Animation` | `play` (optional), `stop` |"), std::string::npos);
  EXPECT_NE(reference.find("| `Title` | `MouseDown`, `alert_cancel_fun`, `inst_fun`"), std::string::npos);
}

// A script reads an open puzzle through the state fields; docs/scripts.md says what they hold for
// every puzzle kind the registry has.
TEST(ContractDoc, TheScriptsDocNamesEveryPuzzleKind) {
  ComponentRegistry registry;
  register_all_components(registry);
  const std::string scripts = doc("scripts.md");
  const std::size_t table = scripts.find("`puzzle_values` and `puzzle_entry` per kind:");
  ASSERT_NE(table, std::string::npos);
  const std::string kinds = scripts.substr(table, scripts.find("\n\n", scripts.find("| kind |", table)) - table);
  int puzzles = 0;
  for (const std::string& name : registry.names()) {
    const ClassInfo& cls = *registry.find(name);
    if (!cls.create || !dynamic_cast<Puzzle*>(cls.create().get())) continue;
    ++puzzles;
    EXPECT_NE(kinds.find("`" + name + "`"), std::string::npos)
        << "docs/scripts.md's table of puzzle_values per kind has no row naming " << name;
  }
  EXPECT_GE(puzzles, 15);
}

}  // namespace
}  // namespace corv
