// The model links dialog and the library section browser: links made,
// changed and removed in the dialog reach the netlist, and a linked section
// of an HSPICE-style library is what the engine reads.
#include "schematic/shell/library_link_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schematic/model/library_links.h"
#include "schematic/model/library_sections.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/schematic/simulation/compile_fixture.h"

namespace {

class LibraryLinkDialogTest : public CompileFixture {
 protected:
  void TearDown() override {
    EXPECT_TRUE(dialogs_.AllPlayed()) << "a dialog the test expected never opened";
    CompileFixture::TearDown();
  }
  std::vector<std::string> Links() const {
    std::vector<std::string> texts;
    for (const LibraryLink* l = Doc().gLibraryLinks.head; l; l = l->next)
      texts.push_back(std::to_string(l->kind) + ":" + (l->path ? l->path : ""));
    return texts;
  }
  static bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  ScriptedSetupDialogs dialogs_;
};

// Two sections, and a ".LIB" line inside the second that starts none.
constexpr const char* kCornerLibrary =
    "* corners\n"
    "  .lib tt\n"
    ".model DX D(IS=1e-14)\n"
    ".endl tt\n"
    ".LIB FF   \r\n"
    ".LIB other.lib TT\r\n"
    ".model DX D(IS=1e-12)\r\n"
    ".ENDL FF\r\n";

TEST_F(LibraryLinkDialogTest, SectionsAreScannedOnceAndListedInFileOrder) {
  WriteSideFile("corners.lib", kCornerLibrary);
  const std::string path = Folder() + "/corners.lib";
  ASSERT_EQ(ScanHspiceLibrarySections(path.c_str()), 2);
  const LibrarySectionCache& cache = HspiceSectionCache();
  ASSERT_EQ(cache.sections.size(), 2u);
  EXPECT_EQ(cache.sections[0].name, "TT");
  EXPECT_EQ(cache.sections[1].name, "FF");

  // The browser takes the kept scan; a choice comes back by name.
  dialogs_.Expect("Browse HSPICE Library Sections", [&](FakeSetupForm& f) {
    EXPECT_EQ(f.Text(101), path);
    EXPECT_FALSE(f.IsEnabled(101));
    EXPECT_EQ(f.Label(156), "Library sections found (2):");
    EXPECT_EQ(f.Items(102), (std::vector<std::string>{"TT", "FF"}));
    f.Choose(102, 1);
    return OkResult(f);
  });
  std::string section;
  EXPECT_EQ(HspiceLibraryBrowseDialog(nullptr, path, &section), 1);
  EXPECT_EQ(section, "FF");

  // A file that cannot be read, or has no sections, shows no list.
  EXPECT_EQ(HspiceLibraryBrowseDialog(nullptr, Folder() + "/missing.lib", &section), 0);
  EXPECT_EQ(messages_->LastText(), "Error opening HSPICE library file:\n" + Folder() + "/missing.lib");
  WriteSideFile("plain.lib", ".model DX D\n");
  EXPECT_EQ(HspiceLibraryBrowseDialog(nullptr, Folder() + "/plain.lib", &section), 0);
}

TEST_F(LibraryLinkDialogTest, AddModifyDeleteAndClearAll) {
  PartRecord* part = Place("R", "R1", "1k", 0, 0);
  LibraryLink* hierarchy = FindOrAddLibraryLink("block.hsc", kLinkHierarchyFile, kLinkScopePart);
  LibraryLink* used = FindOrAddLibraryLink("parts.lib", kLinkLibraryFile, kLinkScopePart);
  part->modelLink = used;
  FindOrAddLibraryLink("unused.lib", kLinkLibraryFile, kLinkScopePart);  // purged on opening
  Doc().gModifiedCount = 0;

  dialogs_.Expect("Edit Library and Model Links", [&](FakeSetupForm& f) {
    EXPECT_EQ(f.Items(107), (std::vector<std::string>{"parts.lib"}));
    EXPECT_EQ(f.Focused(), 107);
    EXPECT_EQ(f.Text(105), "parts.lib");
    EXPECT_TRUE(f.Checked(109));
    EXPECT_TRUE(f.IsEnabled(155));
    EXPECT_FALSE(f.IsEnabled(112));
    // A section of a library, added twice: one link.
    f.Type(105, "lib\\mos.lib");
    f.Click(155);
    EXPECT_TRUE(f.IsEnabled(112));
    EXPECT_TRUE(f.IsEnabled(113));
    f.Type(112, "TT");
    f.Click(102);
    f.Click(102);
    EXPECT_EQ(f.Items(107), (std::vector<std::string>{"parts.lib", "lib\\mos.lib|TT"}));
    EXPECT_EQ(f.Selection(107), 1);
    EXPECT_EQ(f.Text(105), "lib\\mos.lib");  // shown split again
    EXPECT_EQ(f.Text(112), "TT");
    // An include file and a database model.
    f.Click(110);
    EXPECT_FALSE(f.IsEnabled(155));
    f.Type(105, "C:\\My Models\\opamp.mod");
    f.Click(102);
    f.Click(111);
    f.Type(105, "NATIONAL LM741");
    f.Click(102);
    // The section of the selected line changed in place.
    f.Choose(107, 1);
    EXPECT_TRUE(f.Checked(155));
    f.Type(112, "FF");
    f.Click(106);
    EXPECT_EQ(f.Items(107)[1], "lib\\mos.lib|FF");
    // The database model deleted after the question.
    f.Choose(107, 3);
    f.Click(103);
    EXPECT_EQ(f.Items(107).size(), 3u);
    EXPECT_EQ(f.Selection(107), 2);
    return OkResult(f);
  });
  EXPECT_EQ(EditLibraryLinksDialog(nullptr), 1);
  EXPECT_EQ(messages_->LastText(), "Delete model file link:\nNATIONAL LM741");
  EXPECT_EQ(Links(), (std::vector<std::string>{"3:block.hsc", "0:parts.lib", "0:lib\\mos.lib|FF",
                                               "1:C:\\My Models\\opamp.mod"}));
  EXPECT_EQ(Doc().gModifiedCount, 6);  // four adds (one of them a twin), a modify and a delete

  ASSERT_EQ(Compile(0), 1);
  EXPECT_TRUE(Contains(Netlist(),
                       "* Project library/model file links:\n"
                       ".LIB parts.lib\n"
                       ".LIB \"lib\\mos.lib\" FF\n"
                       ".INC \"C:\\My Models\\opamp.mod\"\n"
                       "* End of library/model file links\n"))
      << Netlist();

  // Clear All keeps the hierarchy file link and lets go of the parts.
  dialogs_.Expect("Edit Library and Model Links", [&](FakeSetupForm& f) {
    f.Click(104);
    EXPECT_TRUE(f.Items(107).empty());
    EXPECT_EQ(f.Text(105), "");
    return OkResult(f);
  });
  EditLibraryLinksDialog(nullptr);
  EXPECT_EQ(Links(), std::vector<std::string>{"3:block.hsc"});
  EXPECT_EQ(Doc().gLibraryLinks.head, hierarchy);
  EXPECT_EQ(part->modelLink, nullptr);
}

TEST_F(LibraryLinkDialogTest, ALinkedSectionIsWhatTheEngineReads) {
  WriteSideFile("diodes.lib",
                "* two corners of one diode\n"
                ".LIB TT\n"
                ".model DX D(IS=1e-14)\n"
                ".ENDL TT\n"
                ".LIB FF\n"
                ".model DX D(IS=1e-12)\n"
                ".ENDL FF\n");
  std::snprintf(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title, "Diode corner");
  PartRecord* v = Place("V", "V1", "1", 0, 0);
  Ground(v, 2);
  LabelPin(v, 1, "IN");
  PartRecord* r = Place("RV", "R1", "1k", 100, 0);
  LabelPin(r, 1, "IN");
  LabelPin(r, 2, "D");
  PartRecord* d = Place("D", "D1", "DX", 200, 0);
  LabelPin(d, 1, "D");
  Ground(d, 2);
  Text(".op", 0, 200);

  dialogs_.Expect("Edit Library and Model Links", [&](FakeSetupForm& f) {
    f.Type(105, Folder() + "/diodes.lib");
    f.Click(155);
    f.Click(113);
    EXPECT_EQ(f.Text(112), "FF");
    f.Click(102);
    EXPECT_EQ(f.Items(107), std::vector<std::string>{"diodes.lib|FF"});  // in the schematic's folder
    return OkResult(f);
  });
  // A double click on the section chooses it and closes the list.
  dialogs_.Expect("Browse HSPICE Library Sections", [](FakeSetupForm& f) { return f.Activate(102, 1) ? 1 : 0; });
  EditLibraryLinksDialog(nullptr);

  ASSERT_EQ(Compile(0), 1);
  EXPECT_TRUE(Contains(Netlist(), ".LIB \"diodes.lib\" FF\n")) << Netlist();

  // The suite's engine runs ngspice on it.
  std::string listing;
  EXPECT_EQ(RunEngine(&listing), 0) << listing;
  EXPECT_FALSE(Contains(listing, "rror")) << listing;
}

}  // namespace
