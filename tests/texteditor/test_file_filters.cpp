/*
 * Checks the wildcard text handed to file dialogs, which lists each extension in lower and upper
 * case.
 */
#include "texteditor/file_filters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilters, WildcardsMatchBothCases) {
  using namespace qv::texteditor;
  ASSERT_EQ(OpenFileFilters().size(), 7u);
  const std::string open = DialogWildcard(OpenFileFilters());
  EXPECT_EQ(open.substr(0, open.find("|Miscellaneous")),
            "SPICE circuit files (*.cir)|*.cir;*.CIR|All SPICE netlist files (*.cdl,*.cir,*.ckt,*.sp)|"
            "*.cdl;*.CDL;*.cir;*.CIR;*.ckt;*.CKT;*.sp;*.SP");
  EXPECT_NE(open.find("|All files (*.*)|*"), std::string::npos);
  // The first 40 characters are exactly the first filter with its closing bar.
  EXPECT_EQ(DialogWildcard(ModelFileFilters()).substr(0, 40), "Model library files (*.lib)|*.lib;*.LIB|");
}

}  // namespace
