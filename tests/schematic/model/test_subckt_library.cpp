// Subcircuit definitions in model libraries: found by name in libraries of
// any hand (indented, lower case, continuation lines), taken out through a
// temporary file renamed over the library, and never taken out when that
// would lose the models after a definition without its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/message_box.h"
#include "schematic/model/subckt_library.h"
#include "tests/common/temp_folder.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string VendorLibrary() {
  return ReadText(QV_SOURCE_DIR "/tests/data/schematic/subckt/vendor_macromodels.lib");
}

int FileCount(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

class SubcktLibraryTest : public ::testing::Test {
 protected:
  qvtest::TempFolder folder_;
  qv::ScopedScriptedMessages messages_;
};

TEST_F(SubcktLibraryTest, DefinitionsAreFoundByTheirFirstWordInAnyCaseAndIndentation) {
  const std::string lib = folder_.Write("vendor.lib", VendorLibrary());
  struct Case {
    const char* name;
    int line;
  };
  const Case cases[] = {
      {"buf1", 5},
      {"BUF1", 5},
      {"atten", 12},
      {"DIV2", 19},
      // Only whole names match, and pins or continuation lines are no names.
      {"buf", 0},
      {"in", 0},
      {"vcc", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSubcktInLibrary(lib.c_str(), c.name), c.line) << c.name;
  EXPECT_EQ(FindSubcktInLibrary((folder_ / "missing.lib").c_str(), "buf1"), 0);
}

TEST_F(SubcktLibraryTest, RemovingADefinitionKeepsEveryOtherLineAsItWas) {
  const std::string original = VendorLibrary();
  const std::string lib = folder_.Write("vendor.lib", original);
  // The middle definition with its continuation line and its comment.
  EXPECT_EQ(RemoveSubcktFromLibrary(lib.c_str(), "ATTEN"), 3);
  std::string expected = original;
  const std::size_t from = expected.find("   .subckt atten");
  const std::size_t to = expected.find("   .ends atten\r\n") + std::string("   .ends atten\r\n").size();
  expected.erase(from, to - from);
  EXPECT_EQ(ReadText(lib), expected);
  EXPECT_EQ(FindSubcktInLibrary(lib.c_str(), "atten"), 0);
  EXPECT_EQ(FindSubcktInLibrary(lib.c_str(), "div2"), 13);
  // The rename left no temporary file beside the library.
  EXPECT_EQ(FileCount(folder_.path()), 1);

  // A name that is not there leaves the file untouched.
  EXPECT_EQ(RemoveSubcktFromLibrary(lib.c_str(), "ATTEN"), 0);
  EXPECT_EQ(ReadText(lib), expected);
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(SubcktLibraryTest, TheCompilersCommentGoesWithItsDefinitionAndEveryCopyIsRemoved) {
  const std::string lib = folder_.Write("own.lib",
                                        "* library\n"
                                        "\n"
                                        "*Source: Quorvane Schematic Editor 8.78c   date File: a.sch\n"
                                        ".SUBCKT AMP  IN OUT\n"
                                        "R1 IN OUT 1K\n"
                                        ".ENDS AMP\n"
                                        "\n"
                                        "*Source: Quorvane Schematic Editor 8.78c   date File: a.sch\n"
                                        ".SUBCKT AMP  IN OUT\n"
                                        "R1 IN OUT 2K\n"
                                        ".ENDS AMP\n");
  // The last definition ended the file.
  EXPECT_EQ(RemoveSubcktFromLibrary(lib.c_str(), "amp"), 2);
  EXPECT_EQ(ReadText(lib), "* library\n\n\n");
}

TEST_F(SubcktLibraryTest, ADefinitionWithoutItsEndLeavesTheLibraryUnchanged) {
  const std::string text =
      ".subckt first a b\n"
      "r1 a b 1k\n"
      "* the end line of this block is missing\n"
      ".subckt second a b\n"
      "r1 a b 2k\n"
      ".ends second\n";
  const std::string lib = folder_.Write("broken.lib", text);
  EXPECT_EQ(RemoveSubcktFromLibrary(lib.c_str(), "first"), -1);
  EXPECT_EQ(ReadText(lib), text);
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_NE(messages_->LastText().find("has no .ENDS line"), std::string::npos) << messages_->LastText();
  EXPECT_EQ(FileCount(folder_.path()), 1);
}

TEST_F(SubcktLibraryTest, OnlyPlainNamesMayNameFiles) {
  struct Case {
    const char* name;
    bool plain;
  };
  const Case cases[] = {{"AMP", true},     {"X1_OUT", true}, {"A.B", true},   {"", false},
                        {"../AMP", false}, {"A/B", false},   {"A\\B", false}, {"..", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlainSubcktName(c.name), c.plain) << c.name;
}

}  // namespace
