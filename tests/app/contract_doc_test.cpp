// docs/content.md carries the scene contract exactly as the checks define it.
#include "app/contract_doc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corv {
namespace {

std::string content_doc() {
  std::ifstream in(CORV_TEST_DATA "/../../docs/content.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ContractDoc, TheContentDocShowsTheContractTheChecksUse) {
  const std::string contract = scene_contract_markdown();
  EXPECT_NE(content_doc().find(contract), std::string::npos)
      << "docs/content.md must hold the contract as the checks define it; replace its paragraph with:\n"
      << contract;
  EXPECT_NE(contract.find("`Title/Play_Page/Resume`"), std::string::npos);
}

// Every registered class and field, with its type and range, and every handler.
TEST(ContractDoc, TheContentDocListsEveryRegisteredClassAndField) {
  const std::string reference = registry_reference_markdown();
  EXPECT_NE(content_doc().find(reference), std::string::npos)
      << "docs/content.md must hold the class reference as the registry defines it; replace its tables with:\n"
      << reference;
  EXPECT_NE(reference.find("| `Bg_Enter` | `left_bg_num` | int |  |"), std::string::npos);
  EXPECT_NE(reference.find("| `Particles` | `burst_count` | int | 0 to 10000 |"), std::string::npos);
  EXPECT_NE(reference.find("| `Animation` | `play` (optional), `stop` |"), std::string::npos);
  EXPECT_NE(reference.find("| `Title` | `MouseDown`, `alert_cancel_fun`, `inst_fun`"), std::string::npos);
}

}  // namespace
}  // namespace corv
