#include "common/suite_documents.h"

#include <gtest/gtest.h>

#include "tests/common/temp_folder.h"

namespace {

// A build folder holds the manuals beside the programs; an installed suite
// in share/doc/quorvane beside bin/. Either way the name is matched as the
// programs' Help menus give it, in whatever case.
TEST(SuiteDocuments, FoundBesideTheProgramsOrAmongTheInstalledDocuments) {
  qvtest::TempFolder root;
  const std::string build = root.Write("build/bin/UsersGuide.pdf", "%PDF");
  const std::string installed = root.Write("prefix/share/doc/quorvane/HelpOrlenta.pdf", "%PDF");
  root.Write("prefix/bin/galder32", "");
  EXPECT_EQ(qv::SuiteDocumentPath(root / "build/bin/", "usersguide.PDF"), build);
  EXPECT_EQ(qv::SuiteDocumentPath(root / "prefix/bin/", "helporlenta.pdf"), installed);
  EXPECT_EQ(qv::SuiteDocumentPath(root / "prefix/bin", "HelpOrlenta.pdf"), installed);
  // Missing everywhere: the place beside the programs, for the message.
  EXPECT_EQ(qv::SuiteDocumentPath(root / "prefix/bin/", "simref.pdf"), root / "prefix/bin/simref.pdf");
}

}  // namespace
