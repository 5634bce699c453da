// docs/content.md carries the scene contract exactly as the checks define it.
#include "app/contract_doc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corv {
namespace {

TEST(ContractDoc, TheContentDocShowsTheContractTheChecksUse) {
  std::ifstream in(CORV_TEST_DATA "/../../docs/content.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string contract = scene_contract_markdown();
  EXPECT_NE(text.str().find(contract), std::string::npos)
      << "docs/content.md must hold the contract as the checks define it; replace its paragraph with:\n"
      << contract;
  EXPECT_NE(contract.find("`Title/Play_Page/Resume`"), std::string::npos);
}

}  // namespace
}  // namespace corv
