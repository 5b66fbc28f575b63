// New, open, save, save as, the save question, backups and recent files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_stamp.h"
#include "common/recording_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/title_block.h"
#include "schematic/model/top_level_context.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/menu_state.h"
#include "schematic/shell/recent_files_menu.h"
#include "schematic/shell/sheet_paint.h"
#include "schematic/shell/sheet_scroll.h"
#include "schematic/shell/status_bar.h"
#include "schematic/drawing/zoom.h"
#include "tests/common/full_disk.h"
#include "tests/schematic/model/schematic_file_fixture.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

void Touch(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

std::vector<std::string> RecentList() {
  std::vector<std::string> out;
  for (int i = 0; i < kRecentFileSlots; ++i) out.push_back(GetRecentFileEntry(i));
  return out;
}

class DocumentLifecycleTest : public SchematicFileFixture {
 protected:
  // The next file dialog answers with this choice.
  void AnswerDialog(FileDialogResult::Outcome outcome, const std::string& path = "", int filter = 1) {
    SetSchematicFileDialogRunner([outcome, path, filter](void*, const FileDialogRequest&, bool) {
      SchematicFileChoice choice;
      choice.outcome = outcome;
      choice.path = path;
      choice.filterIndex = filter;
      choice.errorCode = 0x3002;
      return choice;
    });
  }
  // Names the document without touching the current folder.
  void NameDocument(const std::string& path) { std::snprintf(Doc().gSchematicPath, sizeof Doc().gSchematicPath, "%s", path.c_str()); }
  // A saved rich document at path, read back as the document.
  void OpenRichAt(const std::string& path) {
    BuildRichSchematic();
    ASSERT_EQ(WriteSchematicFile(path.c_str()), 0);
    ASSERT_EQ(OpenSchematicPath(path.c_str(), -1), 1);
    TakeMessages();
  }
};

// A file opened after a zoomed view shows, and is saved, at the corner it
// was saved at: the window then is a few units narrower than the sheet (the
// scroll bars of the zoomed view take them), which must not scroll it.
TEST_F(DocumentLifecycleTest, AFileOpenedAfterAZoomedViewKeepsItsCornerWhenSaved) {
  const std::string plan = TempPath("plan.sch"), next = TempPath("next.sch");
  OpenRichAt(plan);
  ASSERT_EQ(WriteSchematicFile(next.c_str()), 0);  // at the sheet's corner
  qv::RecordingTarget window;
  Doc().gZoomLevel = kZoom200;
  PaintSheetPage(&window, 1594, 1086, kOutputScreen);
  ScrollViewToX(600);
  ScrollViewToY(400);
  ASSERT_NE(View().gViewOrigin.x, 0);

  ASSERT_EQ(OpenSchematicPath(next.c_str(), -1), 1);
  PaintSheetPage(&window, 1594, 1086, kOutputScreen);
  EXPECT_EQ(View().gViewOrigin.x, 0);
  EXPECT_EQ(View().gViewOrigin.y, 0);
  MarkModified();
  ASSERT_EQ(SaveSchematicToPath(next.c_str()), 1);
  ASSERT_EQ(OpenSchematicPath(next.c_str(), -1), 1);
  EXPECT_EQ(View().gViewOrigin.x, 0);
  EXPECT_EQ(View().gViewOrigin.y, 0);
  TakeMessages();
}

TEST_F(DocumentLifecycleTest, NewSchematicTakesTheFirstFreeCircuitName) {
  ASSERT_EQ(chdir(TempFolder().c_str()), 0);
  Touch("Circuit1.sch");
  Touch("Circuit2.sch");
  Doc().gModifiedCount = 3;
  NewSchematic();
  EXPECT_EQ(Doc().gSchematicPath, TempPath("Circuit3.sch"));
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(Doc().gPageCount, 1);
  EXPECT_EQ(Doc().gZoomLevel, 4);
  ASSERT_NE(Doc().gSubcktListHead, nullptr);
  EXPECT_EQ(Doc().gSubcktListHead->rebuildNodes, 1);

  for (int n = 3; n <= 99; ++n) Touch(TempPath("Circuit" + std::to_string(n) + ".sch"));
  NewSchematic();
  EXPECT_EQ(Doc().gSchematicPath, TempPath("untitled.sch"));
}

// After a hierarchy schematic, New starts a plain one (the status bar said
// "HSC OPEN:" for it), and a document that was never saved is not offered as
// a recent file when the next one takes its place.
TEST_F(DocumentLifecycleTest, NewAfterAHierarchyFileIsPlainAndUnsavedNamesAreNotRecent) {
  ASSERT_EQ(chdir(TempFolder().c_str()), 0);
  const std::string block = TempPath("block.hsc");
  BuildRcFilter();
  ASSERT_EQ(WriteSchematicFile(block.c_str()), 0);
  ClearRecentFiles();
  ASSERT_EQ(OpenSchematicPath(block.c_str(), -1), 1);
  ASSERT_EQ(Doc().gHierarchySchematic, 1);
  int number = 0;
  ASSERT_EQ(StatusDocumentText(&number).rfind(" HSC OPEN:", 0), 0u);

  NewSchematic();
  EXPECT_EQ(Doc().gHierarchySchematic, 0);
  EXPECT_EQ(Doc().gHierarchyNamed, 0);
  EXPECT_EQ(StatusDocumentText(&number).find("HSC"), std::string::npos);
  EXPECT_EQ(Doc().gSchematicPath, TempPath("Circuit1.sch"));
  NewSchematic();
  const std::vector<std::string> recent = RecentList();
  EXPECT_EQ(recent[0], block);
  for (const std::string& entry : recent) EXPECT_EQ(entry.find("Circuit1"), std::string::npos) << entry;
  TakeMessages();
}

// New, Open and Close replace what the document holds and keep what the
// session holds: settings, the engine chosen and the runs made outlive the
// documents.
TEST_F(DocumentLifecycleTest, NewOpenAndCloseKeepTheSessionAndReplaceTheDocument) {
  ASSERT_EQ(chdir(TempFolder().c_str()), 0);
  const std::string rc = TempPath("rc.sch");
  BuildRcFilter();
  ASSERT_EQ(WriteSchematicFile(rc.c_str()), 0);
  SchematicSession& session = Session();
  session.gAutoSaveMode = 1;
  session.gAutoSaveTimer = 7;
  session.gSimulatorOption = 2;
  session.gParallelRunCount = 3;
  session.gConfirmEngine = 0;
  std::snprintf(session.gProjectFolder, sizeof session.gProjectFolder, "%s", "/projects/amp/");
  auto expectSessionKept = [&] {
    EXPECT_EQ(&Session(), &session);
    EXPECT_EQ(session.gAutoSaveMode, 1);
    EXPECT_EQ(session.gAutoSaveTimer, 7);
    EXPECT_EQ(session.gSimulatorOption, 2);
    EXPECT_EQ(session.gParallelRunCount, 3);
    EXPECT_EQ(session.gConfirmEngine, 0);
    EXPECT_STREQ(session.gProjectFolder, "/projects/amp/");
  };
  auto expectEmptyDocument = [] {
    EXPECT_EQ(Doc().gPartCount, 0);
    EXPECT_EQ(Doc().gWireCount, 0);
    EXPECT_EQ(Doc().gPageCount, 1);
    ASSERT_NE(Doc().gSubcktListHead, nullptr);
    EXPECT_EQ(Doc().gSubcktCount, 1);
  };

  {
    SCOPED_TRACE("New");
    NewSchematic();
    expectEmptyDocument();
    EXPECT_EQ(Doc().gSimSetup.tranState, -1);
    EXPECT_EQ(Doc().gSchematicPath, TempPath("Circuit1.sch"));
    expectSessionKept();
  }
  {
    SCOPED_TRACE("Open");
    ASSERT_EQ(OpenSchematicPath(rc.c_str(), -1), 1);
    EXPECT_EQ(Doc().gPartCount, 5);
    EXPECT_GT(Doc().gWireCount, 0);
    EXPECT_EQ(Doc().gSimSetup.tranState, 1);
    EXPECT_EQ(Doc().gSchematicPath, rc);
    EXPECT_EQ(Doc().gModifiedCount, 0);
    expectSessionKept();
  }
  {
    SCOPED_TRACE("Close");
    ClearSchematic();
    expectEmptyDocument();
    expectSessionKept();
  }
}

TEST_F(DocumentLifecycleTest, RecentFilesFollowTheirRules) {
  auto add = [this](const std::string& path) {
    NameDocument(path);
    AddRecentFile();
  };
  add("/p/untitled.sch");
  EXPECT_EQ(RecentList(), std::vector<std::string>(5, ""));
  for (const char* p : {"/p/a.sch", "/p/b.sch", "/p/c.sch", "/p/d.sch"}) add(p);
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"/p/d.sch", "/p/c.sch", "/p/b.sch", "/p/a.sch", ""}));
  // A path in slot 3 moves to slot 0; the others keep their order.
  add("/P/A.SCH");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"/P/A.SCH", "/p/d.sch", "/p/c.sch", "/p/b.sch", ""}));
  // Already first: nothing moves.
  add("/p/a.sch");
  EXPECT_EQ(RecentList()[0], "/P/A.SCH");
  // A sixth distinct path drops the oldest.
  add("/p/e.sch");
  add("/p/f.sch");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"/p/f.sch", "/p/e.sch", "/P/A.SCH", "/p/d.sch", "/p/c.sch"}));
  // A slot holding the document's full path counts as the document, when
  // the document is named relative to the current folder.
  ASSERT_EQ(chdir(TempFolder().c_str()), 0);
  SetRecentFileEntry(TempPath("rel.sch").c_str(), 2);
  add("rel.sch");
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"rel.sch", "/p/f.sch", "/p/e.sch", "/p/d.sch", "/p/c.sch"}));
  // Gaps close up.
  SetRecentFileEntry("", 1);
  SetRecentFileEntry("", 3);
  CompactRecentFiles();
  EXPECT_EQ(RecentList(), (std::vector<std::string>{"rel.sch", "/p/e.sch", "/p/c.sch", "", ""}));
  // Long paths are kept to 255 characters.
  SetRecentFileEntry(std::string(300, 'x').c_str(), 4);
  EXPECT_EQ(std::string(GetRecentFileEntry(4)).size(), 255u);
}

TEST_F(DocumentLifecycleTest, RecentFilesMenuShowsTheFilledSlots) {
  MenuTable menu(true);
  SetRecentFileEntry("/p/a.sch", 0);
  SetRecentFileEntry("/p/c.sch", 2);
  BuildRecentFilesMenu(menu);
  EXPECT_EQ(menu.Text(115), "/p/a.sch");
  EXPECT_FALSE(menu.Has(116));
  EXPECT_EQ(menu.Text(117), "/p/c.sch");
  // Built again, the items of the last time go first.
  SetRecentFileEntry("", 0);
  BuildRecentFilesMenu(menu);
  EXPECT_FALSE(menu.Has(115));
  EXPECT_EQ(menu.Text(117), "/p/c.sch");
}

TEST_F(DocumentLifecycleTest, RecentFileIsOpenedAndTheReplacedDocumentListed) {
  std::string other = TempPath("other.sch");
  BuildRcFilter();
  ASSERT_EQ(WriteSchematicFile(other.c_str()), 0);
  SetRecentFileEntry("/p/a.sch", 0);
  SetRecentFileEntry("/p/b.sch", 1);
  SetRecentFileEntry(other.c_str(), 2);
  NameDocument(TempPath("current.sch"));
  OpenRecentFile(kRecentFileIdFirst + 2);
  EXPECT_EQ(std::string(Doc().gSchematicPath), other);
  EXPECT_EQ(Doc().gPartCount, 5);
  // The file opened leaves the list until it is closed in turn.
  EXPECT_EQ(RecentList(), (std::vector<std::string>{TempPath("current.sch"), "/p/a.sch", "/p/b.sch", "", ""}));
}

TEST_F(DocumentLifecycleTest, FirstSaveAfterAReadBacksUpOnce) {
  std::string plan = TempPath("plan.sch");
  OpenRichAt(plan);
  std::vector<std::uint8_t> original = FileBytes(plan);
  Touch(TempPath("plan.s01"), "sheet one");
  Touch(TempPath("plan.s03"), "sheet three");
  EXPECT_EQ(Doc().gBackupPageCount, 3);
  MarkModified();
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(FileBytes(TempPath("plan.bks")), original);
  EXPECT_EQ(FileText(TempPath("plan.b01")), "sheet one");
  EXPECT_FALSE(Exists(TempPath("plan.b02")));
  EXPECT_EQ(FileText(TempPath("plan.b03")), "sheet three");

  std::remove(TempPath("plan.bks").c_str());
  MarkModified();
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_FALSE(Exists(TempPath("plan.bks")));
}

// The revision of the title block goes up with each save that follows a
// change, the first change after a save too; a save without a change leaves
// it.
TEST_F(DocumentLifecycleTest, RevisionRisesOnEverySaveAfterAChange) {
  const std::string plan = TempPath("plan.sch");
  OpenRichAt(plan);
  std::snprintf(Doc().gTitleBlock.revision, sizeof Doc().gTitleBlock.revision, "Rev: 0");
  int edits = 0;
  SetTitleBlockDialogRunner([&](void*, TitleBlockDialogState* s) {
    s->fields[0] = "Amplifier, edit " + std::to_string(++edits);
    s->changed[0] = true;
    return 1;
  });
  auto editThenSave = [&] {
    ASSERT_EQ(EditTitleBlockDialog(nullptr), 1);
    ASSERT_EQ(SaveSchematic(nullptr), 1);
  };
  auto revisionOnDisk = [&] {
    EXPECT_EQ(OpenSchematicPath(plan.c_str(), -1), 1);
    TakeMessages();
    return std::string(Doc().gTitleBlock.revision);
  };
  editThenSave();
  EXPECT_EQ(revisionOnDisk(), "Rev: 1");
  editThenSave();
  EXPECT_EQ(revisionOnDisk(), "Rev: 2");
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(revisionOnDisk(), "Rev: 2");
  editThenSave();
  EXPECT_EQ(revisionOnDisk(), "Rev: 3");
  EXPECT_EQ(std::string(Doc().gTitleBlock.title), "Amplifier, edit 3");
  // A compile stamps the change it finds (Rev 4); an edit after it is a
  // change of its own, which the save stamps (Rev 5).
  ASSERT_EQ(EditTitleBlockDialog(nullptr), 1);
  StampRevision();
  editThenSave();
  EXPECT_EQ(revisionOnDisk(), "Rev: 5");
  SetTitleBlockDialogRunner(nullptr);
}

TEST_F(DocumentLifecycleTest, FailedSaveIsReportedAndKeepsTheDocumentChanged) {
  std::string path = TempPath("no-such-folder/x.sch");
  NameDocument(path);
  Doc().gModifiedCount = 2;
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
  EXPECT_EQ(Doc().gModifiedCount, 2);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error writing to schematic file:\n" + path +
                                                       "\n\nNo such file or directory.\n\nSave the schematic under another name?"}));
  // A write that fails on its way: the same, and the old file stays.
  path = TempPath("x.sch");
  NameDocument(path);
  ASSERT_EQ(SaveSchematic(nullptr), 1);
  std::vector<std::uint8_t> saved = FileBytes(path);
  Doc().gModifiedCount = 2;
  SetSchematicWriteLimit(100);
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
  SetSchematicWriteLimit(0);
  EXPECT_EQ(Doc().gModifiedCount, 2);
  EXPECT_EQ(FileBytes(path), saved);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error writing to schematic file:\n" + path +
                                                       "\n\nNo space left on device.\n\nSave the schematic under another name?"}));
}

// Every save that fails says so once, naming the file and giving the
// system's reason of the write that failed: a file marked read-only, a
// folder that may not be written, a file grown past its limit, a full disk.
TEST_F(DocumentLifecycleTest, EachFailedSaveNamesTheFileAndTheSystemsReasonOnce) {
  BuildRcFilter();
  const bool superuser = ::geteuid() == 0;
  qvtest::SmallDisk readOnlyDisk(1 << 16);
  qvtest::SmallDisk fullDisk(1 << 16);
  struct Case {
    const char* name;
    std::string path;
    std::string reason;
    bool sizeLimited = false;
  };
  std::vector<Case> cases;
  const std::string marked = TempPath("marked.sch");
  Touch(marked);
  ASSERT_EQ(::chmod(marked.c_str(), 0444), 0);
  cases.push_back({"read-only file", marked, "The file is read-only."});
  if (readOnlyDisk.MakeReadOnly()) {
    cases.push_back({"read-only file system", readOnlyDisk / "x.sch", "Read-only file system."});
  } else if (!superuser) {
    const std::string folder = TempPath("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
    cases.push_back({"folder not writable", folder + "/x.sch", "Permission denied."});
  }
  cases.push_back({"file size limit", TempPath("big.sch"), "File too large.", true});
  if (fullDisk.mounted()) {
    fullDisk.Fill();
    cases.push_back({"full disk", fullDisk / "x.sch", "No space left on device."});
  }
  TakeMessages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = "Error writing to schematic file:\n" + c.path + "\n\n" + c.reason;
    NameDocument(c.path);
    // As read from there: the file is the document's own.
    Doc().gStampedPath = c.path;
    Doc().gFileStamp = qv::StampOf(c.path);
    Doc().gModifiedCount = 1;
    {
      std::optional<qvtest::FileSizeLimit> limit;
      if (c.sizeLimited) limit.emplace(16);
      EXPECT_EQ(SaveSchematicToPath(c.path.c_str()), 0);
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{message});
      messages_->QueueAnswer(qv::BoxAnswer::No);
      EXPECT_EQ(SaveSchematic(nullptr), 0);
      EXPECT_EQ(TakeMessages(), std::vector<std::string>{message + "\n\nSave the schematic under another name?"});
    }
    EXPECT_EQ(Doc().gModifiedCount, 1);
  }
  if (superuser) {
    EXPECT_EQ(cases.size(), 4u) << "this superuser may not mount a small file system";
  }
}

// A backup that cannot be made is said with the system's reason, and the
// next save makes it.
TEST_F(DocumentLifecycleTest, FailedBackupIsSaidAndMadeByTheNextSave) {
  const std::string plan = TempPath("plan.sch");
  OpenRichAt(plan);
  const std::vector<std::uint8_t> original = FileBytes(plan);
  const std::string bks = TempPath("plan.bks");
  const std::string again = "\n\nThe next save tries the backup again.";

  // A full disk: neither the backup nor the file is written, and one box
  // says why.
  MarkModified();
  {
    qvtest::FileSizeLimit limit(16);
    EXPECT_EQ(SaveSchematicToPath(plan.c_str()), 0);
  }
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Error writing to schematic file:\n" + plan + "\n\nFile too large."}));
  EXPECT_FALSE(Exists(bks));
  EXPECT_EQ(FileBytes(plan), original);

  // An old backup marked read-only refuses the new one alone: the file is
  // saved, and the backup said.
  Touch(bks, "old backup");
  ASSERT_EQ(::chmod(bks.c_str(), 0444), 0);
  EXPECT_EQ(SaveSchematicToPath(plan.c_str()), 1);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"Error writing backup file:\n" + bks + "\n\nThe file is read-only." + again});
  EXPECT_EQ(FileText(bks), "old backup");

  // The next save makes it, of the file it replaces; the one after that
  // makes none.
  ASSERT_EQ(::chmod(bks.c_str(), 0644), 0);
  const std::vector<std::uint8_t> saved = FileBytes(plan);
  MarkModified();
  EXPECT_EQ(SaveSchematicToPath(plan.c_str()), 1);
  EXPECT_EQ(FileBytes(bks), saved);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  std::remove(bks.c_str());
  MarkModified();
  EXPECT_EQ(SaveSchematicToPath(plan.c_str()), 1);
  EXPECT_FALSE(Exists(bks));
}

// A schematic opened from a folder that has become read-only: Save says
// once why the file cannot be written (the backup beside it fails for the
// same reason and is not a second box).
TEST_F(DocumentLifecycleTest, SaveIntoAReadOnlyFolderSaysWhyInOneBox) {
  qvtest::SmallDisk disk(1 << 20);
  std::string plan, reason;
  if (disk.mounted()) {
    plan = disk / "plan.sch";
    reason = "Read-only file system.";
  } else if (::geteuid() != 0) {
    plan = TempPath("locked/plan.sch");
    ASSERT_EQ(::mkdir(TempPath("locked").c_str(), 0755), 0);
    reason = "Permission denied.";
  } else {
    GTEST_SKIP() << "this superuser may not mount a small file system";
  }
  OpenRichAt(plan);
  const std::vector<std::uint8_t> original = FileBytes(plan);
  if (disk.mounted())
    ASSERT_TRUE(disk.MakeReadOnly());
  else
    ASSERT_EQ(::chmod(TempPath("locked").c_str(), 0555), 0);
  MarkModified();
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error writing to schematic file:\n" + plan + "\n\n" + reason +
                                                     "\n\nSave the schematic under another name?"});
  EXPECT_EQ(FileBytes(plan), original);
  if (!disk.mounted()) ::chmod(TempPath("locked").c_str(), 0755);
}

// Save of the blank untitled page where an untitled.sch of another run is:
// it asks first; Cancel keeps the file, No saves under another name, Yes
// replaces it and keeps the old one as untitled.bks; the next Save asks
// nothing.
TEST_F(DocumentLifecycleTest, SaveOverAnUntitledFileLeftThereAsksAndKeepsItsBackup) {
  ASSERT_EQ(chdir(TempFolder().c_str()), 0);
  for (int n = 1; n <= 99; ++n) Touch(TempPath("Circuit" + std::to_string(n) + ".sch"));
  const std::string untitled = TempPath("untitled.sch"), backup = TempPath("untitled.bks");
  Touch(untitled, "the other run's schematic");
  NewSchematic();
  ASSERT_EQ(Doc().gSchematicPath, untitled);
  const std::string question = "Schematic file:\n" + untitled + "\nis already there and was not opened here.\n"
                               "Do you want to replace it (the old file is kept as " + backup + ")?\n\n"
                               "No saves the schematic under another name.";

  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
  EXPECT_EQ(FileText(untitled), "the other run's schematic");
  EXPECT_FALSE(Exists(backup));

  const std::string elsewhere = TempPath("mine.sch");
  AnswerDialog(FileDialogResult::kChosen, elsewhere);
  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
  EXPECT_TRUE(Exists(elsewhere));
  EXPECT_EQ(FileText(untitled), "the other run's schematic");

  NewSchematic();
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
  EXPECT_EQ(FileText(backup), "the other run's schematic");
  EXPECT_NE(FileText(untitled), "the other run's schematic");
  std::remove(backup.c_str());
  MarkModified();
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
  EXPECT_FALSE(Exists(backup));
}

// A folder the user may not write to: the message says so and Save offers
// to save under another name, which Yes does.
TEST_F(DocumentLifecycleTest, SaveIntoAFolderNotWritableSaysWhyAndOffersSaveAs) {
  BuildRcFilter();
  const std::string locked = "/sys/qv-locked.sch";  // refused even to root
  NameDocument(locked);
  Doc().gModifiedCount = 1;
  const std::string elsewhere = TempPath("elsewhere.sch");
  AnswerDialog(FileDialogResult::kChosen, elsewhere);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  const std::vector<std::string> boxes = TakeMessages();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "Error writing to schematic file:\n" + locked +
                              "\n\nPermission denied.\n\nSave the schematic under another name?");
  EXPECT_TRUE(Exists(elsewhere));
  EXPECT_EQ(Doc().gSchematicPath, elsewhere);
  EXPECT_EQ(Doc().gModifiedCount, 0);
}

// A file read only in part is not saved over without a question: Yes saves
// under another name, No over the file, Cancel not at all; auto save leaves
// it alone.
TEST_F(DocumentLifecycleTest, SaveOfAFileReadOnlyInPartAsksFirst) {
  const std::string plan = TempPath("plan.sch");
  OpenRichAt(plan);
  std::vector<std::uint8_t> whole = FileBytes(plan);
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(whole.size() * 2 / 3));
  WriteBytes(plan, cut);
  ASSERT_EQ(OpenSchematicPath(plan.c_str(), -1), 1);
  ASSERT_NE(Doc().gSchematicReadCode, 0);
  const std::vector<std::string> read = TakeMessages();
  ASSERT_FALSE(read.empty());
  EXPECT_NE(read.back().find("The file is damaged or cut short"), std::string::npos) << read.back();
  MarkModified();

  Session().gAutoSaveMode = 1;
  AutoSaveNow();
  EXPECT_EQ(FileBytes(plan), cut);

  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
  EXPECT_EQ(FileBytes(plan), cut);
  EXPECT_NE(messages_->LastText().find("was not read completely"), std::string::npos) << messages_->LastText();

  const std::string copy = TempPath("plan-read.sch");
  AnswerDialog(FileDialogResult::kChosen, copy);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_EQ(FileBytes(plan), cut);
  EXPECT_TRUE(Exists(copy));
  // Saved, the document is its new file's: no more questions.
  messages_->Clear();
  MarkModified();
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->LastText();
}

// Two editors on one file: the second save must not silently bring back
// what the other one's save removed.
TEST_F(DocumentLifecycleTest, SaveOverAFileAnotherProgramChangedAsksFirst) {
  const std::string plan = TempPath("plan.sch");
  const std::string question = "Schematic file:\n" + plan +
                               "\nhas been changed by another program since it was opened or last saved.\n"
                               "Do you want to overwrite it?";
  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const Change changes[] = {
      // Another editor's save: a new file renamed over the old one.
      {"replaced", [&] { ASSERT_TRUE(qv::WriteFileAtomically(plan, "the other save")); }},
      // A program that writes the file in place.
      {"written in place", [&] { Touch(plan, "the other save"); }},
  };
  OpenRichAt(plan);
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ASSERT_EQ(OpenSchematicPath(plan.c_str(), -1), 1);
    TakeMessages();
    // The editor's own saves ask nothing.
    for (int i = 0; i < 2; ++i) {
      MarkModified();
      ASSERT_EQ(SaveSchematic(nullptr), 1);
    }
    EXPECT_TRUE(TakeMessages().empty());

    change.make();
    MarkModified();
    messages_->QueueAnswer(qv::BoxAnswer::No);
    EXPECT_EQ(SaveSchematic(nullptr), 0);
    EXPECT_EQ(FileText(plan), "the other save");
    EXPECT_NE(Doc().gModifiedCount, 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
    // Closing: Yes to saving, No to overwriting keeps the window open.
    messages_->QueueAnswer(qv::BoxAnswer::Yes);
    messages_->QueueAnswer(qv::BoxAnswer::No);
    EXPECT_EQ(ConfirmSaveChanges(nullptr), -1);
    EXPECT_EQ(FileText(plan), "the other save");
    TakeMessages();

    messages_->QueueAnswer(qv::BoxAnswer::Yes);
    EXPECT_EQ(SaveSchematic(nullptr), 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{question});
    EXPECT_NE(FileText(plan), "the other save");
    // Overwritten by this editor, the file is its own again.
    MarkModified();
    EXPECT_EQ(SaveSchematic(nullptr), 1);
    EXPECT_TRUE(TakeMessages().empty());
  }
  // A file deleted meanwhile is simply written again.
  std::remove(plan.c_str());
  MarkModified();
  EXPECT_EQ(SaveSchematic(nullptr), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DocumentLifecycleTest, SaveAsReportsSavedOnlyWhenWritten) {
  BuildRcFilter();
  std::string first = TempPath("first.sch");
  SetSchematicPath(first.c_str());
  Touch(TempPath("first.MIS"), "* my commands");
  Doc().gModifiedCount = 1;

  AnswerDialog(FileDialogResult::kCancelled);
  EXPECT_EQ(SaveSchematicAsDialog(nullptr), 0);
  EXPECT_EQ(std::string(Doc().gSchematicPath), first);
  EXPECT_EQ(Doc().gModifiedCount, 1);

  AnswerDialog(FileDialogResult::kFailed);
  EXPECT_EQ(SaveSchematicAsDialog(nullptr), 0);
  EXPECT_EQ(TakeMessages().back(), "Open error:\nGetSaveFileName error 0x3002");

  std::string nowhere = TempPath("no-such-folder/x.sch");
  AnswerDialog(FileDialogResult::kChosen, nowhere);
  EXPECT_EQ(SaveSchematicAsDialog(nullptr), 0);
  EXPECT_EQ(std::string(Doc().gSchematicPath), first);  // not saved: the old name stays
  EXPECT_EQ(Doc().gModifiedCount, 1);
  TakeMessages();

  std::string second = TempPath("second.sch");
  AnswerDialog(FileDialogResult::kChosen, second);
  EXPECT_EQ(SaveSchematicAsDialog(nullptr), 1);
  EXPECT_EQ(std::string(Doc().gSchematicPath), second);
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_TRUE(Exists(second));
  EXPECT_EQ(FileText(TempPath("second.MIS")), "* my commands");  // the side file goes along
  EXPECT_EQ(FileText(TempPath("first.MIS")), "* my commands");

  // A document without a name asks for one; a cancelled question is no save.
  Doc().gSchematicPath[0] = '\0';
  AnswerDialog(FileDialogResult::kCancelled);
  EXPECT_EQ(SaveSchematic(nullptr), 0);
}

TEST_F(DocumentLifecycleTest, SaveQuestionDeletesNothingBeforeTheAnswer) {
  BuildRcFilter();
  std::string path = TempPath("amp.sch");
  SetSchematicPath(path.c_str());
  std::string mis = TempPath("amp.MIS");
  Touch(mis, "\r\n  \n");  // opened in the text editor, nothing written
  Doc().gModifiedCount = 1;

  messages_->QueueAnswer(qv::BoxAnswer::Cancel);
  EXPECT_EQ(ConfirmSaveChanges(nullptr), -1);
  EXPECT_TRUE(Exists(mis));
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Schematic has been modified. Do you want to save?"});

  // Yes, but the save fails: the document and its files stay.
  SetSchematicWriteLimit(10);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(ConfirmSaveChanges(nullptr), -1);
  SetSchematicWriteLimit(0);
  EXPECT_TRUE(Exists(mis));
  EXPECT_FALSE(Exists(path));
  TakeMessages();

  messages_->QueueAnswer(qv::BoxAnswer::No);
  EXPECT_EQ(ConfirmSaveChanges(nullptr), 0);
  EXPECT_FALSE(Exists(mis));
  EXPECT_FALSE(Exists(path));

  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(ConfirmSaveChanges(nullptr), 1);
  EXPECT_TRUE(Exists(path));
  EXPECT_EQ(Doc().gModifiedCount, 0);
  // Unchanged: no question at all.
  TakeMessages();
  EXPECT_EQ(ConfirmSaveChanges(nullptr), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

// The user commands file the user wrote is the schematic's, as much as the
// schematic itself: no end of the document takes it away.
TEST_F(DocumentLifecycleTest, UserCommandsFileWithTheUsersTextIsKept) {
  BuildRcFilter();
  const std::string path = TempPath("amp.sch");
  SetSchematicPath(path.c_str());
  const std::string mis = TempPath("amp.MIS");
  const std::string text = ".MODEL D1N4148 D (IS=2.52N)\r\n.TRAN 1U 1M\r\n";
  const std::function<int()> ends[] = {
      [&] {
        Doc().gModifiedCount = 1;
        messages_->QueueAnswer(qv::BoxAnswer::No);
        return ConfirmSaveChanges(nullptr);
      },
      [&] {
        Doc().gModifiedCount = 1;
        messages_->QueueAnswer(qv::BoxAnswer::Yes);
        return ConfirmSaveChanges(nullptr);
      },
      [&] {
        Doc().gModifiedCount = 0;
        return ConfirmSaveChanges(nullptr);
      },
      [&] { return SaveChangesBeforeUnaskedEnd(); },
  };
  for (const auto& end : ends) {
    Touch(mis, text);
    EXPECT_GE(end(), 0);
    TakeMessages();
    ASSERT_TRUE(Exists(mis));
    EXPECT_EQ(FileText(mis), text);
  }
  // A comment alone is the user's text too.
  Touch(mis, "* to do: the load\n");
  Doc().gModifiedCount = 0;
  ConfirmSaveChanges(nullptr);
  EXPECT_TRUE(Exists(mis));
}

// A run's scratch files are the document's: they go when it is closed,
// whatever the case of their names. The netlist, another title's files and
// a folder of such a name stay; none left is nothing to report.
TEST_F(DocumentLifecycleTest, ClosingDeletesTheSimulatorsScratchFiles) {
  BuildRcFilter();
  const std::string path = TempPath("amp.sch");
  SetSchematicPath(path.c_str());
  const std::vector<std::string> scratch = {TempPath("amp.PRE"), TempPath("AMP.t$1"), TempPath("amp.T$2"),
                                            TempPath("for010")};
  const std::vector<std::string> kept = {TempPath("amp.CIR"), TempPath("other.PRE"), TempPath("amp.T$3")};
  for (const std::string& file : scratch) Touch(file);
  for (const std::string& file : kept) Touch(file);
  Doc().gModifiedCount = 0;
  EXPECT_EQ(ConfirmSaveChanges(nullptr), 1);
  for (const std::string& file : scratch) EXPECT_FALSE(Exists(file)) << file;
  for (const std::string& file : kept) EXPECT_TRUE(Exists(file)) << file;

  ASSERT_EQ(mkdir(TempPath("FOR010").c_str(), 0700), 0);
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_TRUE(Exists(TempPath("FOR010")));
  EXPECT_TRUE(TakeMessages().empty());
}

// An end nobody can be asked about saves the changes under the document's
// name, keeping the file read as the backup, without a question; a write
// that fails is logged and keeps the scratch files.
TEST_F(DocumentLifecycleTest, UnaskedEndSavesTheChangesWithTheBackup) {
  std::string plan = TempPath("plan.sch");
  OpenRichAt(plan);
  std::vector<std::uint8_t> original = FileBytes(plan);
  std::string mis = TempPath("plan.MIS");
  Touch(mis, "");
  Doc().gModifiedCount = 0;
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_FALSE(Exists(TempPath("plan.bks")));  // nothing to save: nothing written
  EXPECT_FALSE(Exists(mis));

  Touch(mis, "");
  SetSchematicWriteLimit(10);
  MarkModified();
  testing::internal::CaptureStderr();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  SetSchematicWriteLimit(0);
  // Nobody is there to read a box: the log says it, with the reason.
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_NE(log.find("Error writing to schematic file:\n" + plan + "\n\nNo space left on device."), std::string::npos)
      << log;
  EXPECT_TRUE(Exists(mis));
  EXPECT_NE(Doc().gModifiedCount, 0);

  MarkModified();
  EXPECT_EQ(SaveChangesBeforeUnaskedEnd(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(FileBytes(TempPath("plan.bks")), original);
  EXPECT_FALSE(Exists(mis));
}

TEST_F(DocumentLifecycleTest, OpenDialogReadsByTheChosenFilter) {
  BuildRcFilter();
  std::string hsc = TempPath("block.hsc");
  ASSERT_EQ(WriteSchematicFile(hsc.c_str()), 0);
  AnswerDialog(FileDialogResult::kChosen, hsc, 1);
  OpenSchematicDialog(nullptr);
  EXPECT_EQ(std::string(Doc().gSchematicPath), hsc);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);  // a .hsc file is a hierarchy schematic whatever the filter
  EXPECT_EQ(Doc().gPartCount, 5);

  std::string sch = TempPath("plain.sch");
  ASSERT_EQ(WriteSchematicFile(sch.c_str()), 0);
  AnswerDialog(FileDialogResult::kChosen, sch, 2);
  OpenSchematicDialog(nullptr);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);  // the second filter: as a hierarchy schematic
  EXPECT_EQ(Doc().gHierarchyNamed, 1);
  EXPECT_EQ(Doc().gTopHierarchySchematic, 1);

  // By its extension.
  EXPECT_EQ(OpenSchematicPath(hsc.c_str(), -1), 1);
  EXPECT_EQ(Doc().gHierarchySchematic, 1);
  EXPECT_EQ(OpenSchematicPath(sch.c_str(), -1), 1);
  EXPECT_EQ(Doc().gHierarchySchematic, 0);

  AnswerDialog(FileDialogResult::kFailed);
  OpenSchematicDialog(nullptr);
  EXPECT_EQ(TakeMessages().back(), "Open error:\nGetOpenFileName error 0x3002");
}

// A .hsc file is a hierarchy schematic whichever way opens it, and the
// set-up it holds is its own: a save writes back its hierarchy flag, block
// name and symbol, and never the set-up of the document open before it.
TEST_F(DocumentLifecycleTest, HierarchyFileKeepsItsHierarchyDataAndItsSetUpWhateverOpensIt) {
  BuildHierarchyBlock();
  std::snprintf(Doc().gSimSetup.tfOutput, sizeof Doc().gSimSetup.tfOutput, "%s", "V(BLOCK)");
  const std::string hsc = TempPath("amp.hsc");
  ASSERT_EQ(WriteSchematicFile(hsc.c_str()), 0);
  auto headerOf = [&] {
    const std::vector<std::uint8_t> bytes = FileBytes(hsc);
    // The hierarchy flag after magic, version text and format code, then
    // the block name.
    EXPECT_GT(bytes.size(), 28u);
    return std::to_string(bytes[20]) + " " + std::string(reinterpret_cast<const char*>(&bytes[24]));
  };
  const std::string header = headerOf();
  ASSERT_EQ(header, "1 AMP");
  struct Way {
    const char* name;
    std::function<int()> open;
  };
  const Way ways[] = {
      {"Open with the first filter", [&] { return OpenSchematicPath(hsc.c_str(), 0); }},
      {"Open with the second filter", [&] { return OpenSchematicPath(hsc.c_str(), 1); }},
      {"a recent file", [&] { return OpenSchematicPath(hsc.c_str(), -1); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    NewSchematic();
    std::snprintf(Doc().gSimSetup.tfOutput, sizeof Doc().gSimSetup.tfOutput, "%s", "V(PREVIOUS)");
    ASSERT_EQ(way.open(), 1);
    EXPECT_EQ(Doc().gHierarchySchematic, 1);
    EXPECT_STREQ(Doc().gSimSetup.tfOutput, "V(BLOCK)");
    MarkModified();
    ASSERT_EQ(SaveSchematic(nullptr), 1);
    EXPECT_EQ(headerOf(), header);
    ASSERT_EQ(StoreSchematicRead(ReadSchematicFile(hsc, kReadDocument)), 1);
    EXPECT_STREQ(Doc().gSimSetup.tfOutput, "V(BLOCK)");
  }
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

TEST_F(DocumentLifecycleTest, HierarchyLevelThatCannotBeReadLeavesTheDocumentSetAside) {
  std::string path = TempPath("design.sch");
  OpenRichAt(path);
  MarkModified();
  SavePageState(Doc().gCurrentPage);  // the revision stamp a save of the page makes
  std::string before = DocumentDump();
  int modified = Doc().gModifiedCount;

  std::string bad = TempPath("level.hsc");
  Touch(bad, "not a schematic at all");
  for (const std::string& level : {bad, TempPath("missing.hsc")}) {
    SCOPED_TRACE(level);
    SaveTopLevelContext();
    DetachTopLevelContext();
    EXPECT_EQ(StoreSchematicRead(ReadSchematicFile(level.c_str(), kReadHierarchyLevel)), 0);
    EXPECT_EQ(TopLevelContextSaved(), 1);
    ASSERT_EQ(RestoreTopLevelContext(), 1);
    EXPECT_EQ(std::string(Doc().gSchematicPath), path);
    EXPECT_EQ(Doc().gModifiedCount, modified);
    EXPECT_EQ(DocumentDump(), before);
  }
}

TEST_F(DocumentLifecycleTest, CheckSchematicFileSearchesBesideTheSchematic) {
  BuildRcFilter();
  std::string folder = TempPath("project");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  SetSchematicPath((folder + "/top.sch").c_str());
  Touch(folder + "/block.hsc");
  char path[kMaxPath];
  std::snprintf(path, sizeof path, "/elsewhere/block.hsc");
  EXPECT_EQ(CheckSchematicFile(path, sizeof path, 1, 0), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open /elsewhere/block.hsc"});
  EXPECT_EQ(CheckSchematicFile(path, sizeof path, 1, 1), 1);
  EXPECT_EQ(std::string(path), "block.hsc");  // found in the current folder, the schematic's
  EXPECT_EQ(Doc().gHierarchyNamed, 1);
}

}  // namespace
