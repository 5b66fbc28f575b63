// Pages: adding, showing and deleting pages, the node ranges of new pages,
// reference numbers across pages, visiting every page, the page dialog and
// the sheets record.
#include "schematic/model/pages.h"

#include <cstring>

#include "common/byte_codec.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/page_dialog.h"
#include "schematic/model/reference_numbering.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/sheets_record.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"
#include "tests/schematic/page_fixture.h"

namespace {

// Exercises the pages of a schematic, of which one at a time is loaded into the shared document
// while the others rest in saved slots. Moving to another page through the page commands stores
// the current one and loads the target, so most tests edit a page, move or delete, and then
// compare the part references of one page or of all. Page indexes count from 0, while titles, the
// dialog and the delete question count from 1. Later tests drive the page dialog through a
// scripted runner and check the byte layout of the sheets record.
class PagesTest : public PageFixture {};

TEST_F(PagesTest, NewPageStartsItsNodesAboveThePreviousPage) {
  // The new page starts at the next multiple of ten strictly above both the first and the last
  // node of the page before: 37 gives 40, but 40 gives 50. A last node of -1 stands for no nodes
  // yet, so the first node decides: 40 and -1 give 50.
  struct Case {
    int firstNode;
    int lastNode;
    int expected;
  };
  const Case cases[] = {{1, 37, 40}, {1, -1, 10}, {40, -1, 50}, {10, 40, 50}, {1, 0, 10}};
  for (const Case& c : cases) {
    // The current page is the one added in the previous round, so every row sets up the
    // predecessor of the next new page.
    Doc().gPageInfo[Doc().gCurrentPage].firstNode = c.firstNode;
    Doc().gPageInfo[Doc().gCurrentPage].lastNode = c.lastNode;
    ASSERT_EQ(NewPageCommand(), 1);
    const PageInfo& info = Doc().gPageInfo[Doc().gCurrentPage];
    EXPECT_EQ(info.firstNode, c.expected) << c.firstNode << "/" << c.lastNode;
    EXPECT_EQ(info.lastNode, -1);
    EXPECT_EQ(info.renumber, 1);
    EXPECT_EQ(info.name, nullptr);
    // The page's top-level circuit numbers its nodes from there.
    ASSERT_NE(Doc().gSubcktListHead, nullptr);
    EXPECT_EQ(Doc().gSubcktListHead->firstNode, c.expected);
    EXPECT_EQ(Doc().gSubcktListHead->rebuildNodes, 1);
  }
  EXPECT_EQ(Doc().gPageCount, 6);
  EXPECT_EQ(Doc().gCurrentPage, 5);
  EXPECT_EQ(Doc().gModifiedCount, 5);  // each new page a change
}

TEST_F(PagesTest, NewPageCarriesTheTitleAndStartsTheRestAfresh) {
  std::strcpy(Doc().gTitleBlock.title, "Filter board");
  std::strcpy(Doc().gTitleBlock.number, "No: 17");
  std::strcpy(Doc().gTitleBlock.revision, "Rev: 3");
  std::strcpy(Doc().gTitleBlock.drawnBy, "Drawn by: ak");
  std::strcpy(Doc().gTitleBlock.subtitle, "Input stage");
  // Border and zoom get values other than those of a new page, so that both the reset on page 2
  // and the return to page 1 can be seen.
  Doc().gBorderStyle = 2;
  Doc().gZoomLevel = 1;
  AddResistor("R1", 0, 0);
  ASSERT_EQ(NewPageCommand(), 1);
  EXPECT_STREQ(Doc().gTitleBlock.title, "Filter board");
  EXPECT_STREQ(Doc().gTitleBlock.number, "No: 17");
  EXPECT_STREQ(Doc().gTitleBlock.revision, "Rev: 3");
  EXPECT_STREQ(Doc().gTitleBlock.drawnBy, "Drawn by: ak");
  // The subtitle belongs to a single page and is not carried over, unlike the four fields above.
  EXPECT_STREQ(Doc().gTitleBlock.subtitle, "");
  EXPECT_STREQ(Doc().gTitleBlock.page, "Page: 2 of 2");
  EXPECT_EQ(Doc().gPartCount, 0);
  EXPECT_EQ(Doc().gBorderStyle, 1);
  EXPECT_EQ(Doc().gZoomLevel, 4);
  // The first page kept its objects and settings.
  ASSERT_EQ(PageCommand(nullptr, kMenuPagePrevious), 1);
  EXPECT_EQ(Doc().gCurrentPage, 0);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R1"}));
  EXPECT_STREQ(Doc().gTitleBlock.subtitle, "Input stage");
  EXPECT_EQ(Doc().gBorderStyle, 2);
  EXPECT_EQ(Doc().gZoomLevel, 1);
}

TEST_F(PagesTest, AHundredPagesAreTheLimit) {
  // The document starts with one page, so 99 additions reach the limit of 100.
  for (int i = 1; i < kMaxPages; ++i) ASSERT_EQ(NewPageCommand(), 1);
  EXPECT_EQ(Doc().gPageCount, 100);
  std::vector<std::pair<int, bool>> items;
  EnablePageMenuItems([&](int id, bool on) { items.emplace_back(id, on); });
  // At the limit 110, the item for a new page, is off. 113 is off as well because the last page is
  // shown.
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{111, true}, {110, false}, {112, true}, {113, false}, {114, true}}));
  EXPECT_EQ(NewPageCommand(), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Exceeds maximum number of pages"});
  EXPECT_EQ(Doc().gPageCount, 100);
  EXPECT_EQ(Doc().gCurrentPage, 99);
}

TEST_F(PagesTest, DeletingAMiddlePageKeepsTheEditsOfTheLaterCurrentPage) {
  AddResistor("R1", 0, 0);
  for (const char* ref : {"R2", "R3", "R4", "R5"}) AddPageWithResistor(ref);
  // Edits on page 5, not yet saved into its slot.
  AddResistor("R6", 200, 0);
  AddLabel("OUT", 200, 40);
  // Index 2 is the page the question calls page 3.
  Doc().gSelectedPage = 2;
  // The answer has to be queued before the command runs, since the command asks while it executes.
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  DeletePageCommand();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Are you sure you want to delete page 3?"});
  EXPECT_EQ(Doc().gPageCount, 4);
  // The current index was 4. Four pages remain, so it drops to 3, which now holds the former page
  // 5.
  EXPECT_EQ(Doc().gCurrentPage, 3);
  // R6 and the label existed just in the loaded document before the delete. They survive because
  // the current page is stored before the slots move down.
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R5", "R6"}));
  ASSERT_EQ(Doc().gLabelCount, 1);
  EXPECT_STREQ(Doc().gLabelListHead->name, "OUT");
  EXPECT_STREQ(Doc().gTitleBlock.page, "Page: 4 of 4");
  EXPECT_EQ(AllPageReferences(), "R1|R2|R4|R5 R6");
  EXPECT_GT(Doc().gModifiedCount, 0);
}

TEST_F(PagesTest, DeletingAnEarlierPageKeepsTheCurrentIndex) {
  AddResistor("R1", 0, 0);
  for (const char* ref : {"R2", "R3", "R4", "R5"}) AddPageWithResistor(ref);
  // This shows page 4, index 3, with a later page still behind it.
  ASSERT_EQ(PageCommand(nullptr, kMenuPagePrevious), 1);
  AddResistor("R9", 0, 0);  // an edit on page 4 before the delete
  Doc().gSelectedPage = 1;
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  DeletePageCommand();
  // Index 3 still exists after the delete, so it stays and now shows the former page 5. R9 is kept
  // with R4 in the slot that moved down to index 2.
  EXPECT_EQ(Doc().gCurrentPage, 3);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R5"}));
  EXPECT_EQ(AllPageReferences(), "R1|R3|R4 R9|R5");
}

TEST_F(PagesTest, DeletingTheCurrentPageShowsTheNextOrTheNewLast) {
  AddResistor("R1", 0, 0);
  for (const char* ref : {"R2", "R3", "R4"}) AddPageWithResistor(ref);
  ASSERT_EQ(PageCommand(nullptr, kMenuPagePrevious), 1);  // page 3
  Doc().gSelectedPage = 2;
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  DeletePageCommand();
  // The next page has moved into index 2, so the index stays and R4 appears.
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R4"}));
  Doc().gSelectedPage = 2;  // the last page, current
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  DeletePageCommand();
  EXPECT_EQ(Doc().gPageCount, 2);
  // Index 2 was the last page, so the display falls back to index 1.
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
  // A page added after a deletion starts without a name.
  Doc().gPageInfo[1].name = DuplicateString("Power");
  AddPageWithResistor("R7");
  EXPECT_EQ(Doc().gPageInfo[2].name, nullptr);
}

TEST_F(PagesTest, TheFirstPageAndAnAnsweredNoDeleteNothing) {
  AddPageWithResistor("R2");
  Doc().gSelectedPage = 0;
  // The first page cannot be deleted, so no answer is queued for this call.
  DeletePageCommand();
  Doc().gSelectedPage = 1;
  messages_->QueueAnswer(qv::BoxAnswer::No);
  DeletePageCommand();
  EXPECT_EQ(Doc().gPageCount, 2);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
}

TEST_F(PagesTest, ReferenceNumbersContinueAcrossPages) {
  AddResistor("R1", 0, 0);
  AddResistor("R2", 64, 0);
  ASSERT_EQ(NewPageCommand(), 1);
  PartRecord fresh{};
  InitPart(&fresh);
  fresh.symbol = resistor_;
  int index = -1;
  // The new page is empty, yet the number is 3, because R1 and R2 on the first page count too. The
  // part is asked about but never placed, so asking uses up no number.
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 3);
  AddResistor("R3", 0, 0);
  ASSERT_EQ(PageCommand(nullptr, kMenuPageFirst), 1);
  // R3 now rests in the slot of the second page and is still counted.
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 4);
  // A part placed on the first page while the second holds R3.
  AddResistor("R4", 128, 0);
  ASSERT_EQ(PageCommand(nullptr, kMenuPageNext), 1);
  EXPECT_EQ(NextReferenceNumber(&fresh, &index), 5);
}

TEST_F(PagesTest, ShowingPagesChecksTheNumberAndTheSlot) {
  AddPageWithResistor("R2");
  // With two pages the valid indexes are 0 and 1. The message shows the index as it was passed,
  // not the number counted from 1.
  EXPECT_EQ(GoToPage(2), 0);
  EXPECT_EQ(GoToPage(-1), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Cannot open page 2 - invalid page number",
                                                      "Cannot open page -1 - invalid page number"}));
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
  // A slot that was never saved falls back to the page shown before.
  SavePageState(1);
  // Raising the count lets index 2 pass the range check, so that the unused slot is what stops it.
  Doc().gPageCount = 3;
  Doc().gPageTable[2].used = 0;
  // The result is 1 although page 2 did not open. It does not tell which page is shown;
  // gCurrentPage does.
  EXPECT_EQ(GoToPage(2), 1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Cannot open page 2"});
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
  // The count goes back to the pages that really exist before the fixture is torn down.
  Doc().gPageCount = 2;
}

TEST_F(PagesTest, PageMenuStepsAndItsGreyedItems) {
  AddResistor("R1", 0, 0);
  AddPageWithResistor("R2");
  AddPageWithResistor("R3");
  auto enabled = [] {
    std::vector<int> on;
    EnablePageMenuItems([&](int id, bool e) {
      if (e) on.push_back(id);
    });
    return on;
  };
  // On the last page 113 is off. On the first page, further down, 112 and 114 are off instead.
  EXPECT_EQ(enabled(), (std::vector<int>{111, 110, 112, 114}));
  PageCommand(nullptr, kMenuPageNext);  // already last: nothing
  EXPECT_EQ(Doc().gCurrentPage, 2);
  PageCommand(nullptr, kMenuPageFirst);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R1"}));
  EXPECT_EQ(enabled(), (std::vector<int>{111, 110, 113}));
  PageCommand(nullptr, kMenuPagePrevious);  // already first: nothing
  EXPECT_EQ(Doc().gCurrentPage, 0);
  PageCommand(nullptr, kMenuPageNext);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
  PageCommand(nullptr, kMenuPageNew);
  EXPECT_EQ(Doc().gPageCount, 4);
  EXPECT_EQ(Doc().gCurrentPage, 3);
}

TEST_F(PagesTest, VisitingEveryPageSavesChangedPagesAndReturns) {
  AddResistor("R1", 0, 0);
  AddPageWithResistor("R2");
  AddPageWithResistor("R3");
  ASSERT_EQ(PageCommand(nullptr, kMenuPagePrevious), 1);  // page 2 current
  // Zoom and origin get unusual values so that the check after the walk proves that the view is
  // restored, not just the page.
  Doc().gZoomLevel = 2;
  View().gViewOrigin = {160, 80};
  std::vector<int> seen;
  // The visitor runs with its page loaded and can edit it like the current page. Its result
  // decides what happens next: go on, store the edit first, or end the walk. Afterwards the page
  // shown before returns.
  int visited = VisitAllPages([&](int page) {
    seen.push_back(page);
    EXPECT_EQ(Doc().gCurrentPage, page);
    if (page != 2) return kPageVisitKeep;
    AddResistor("R8", 300, 0);
    return kPageVisitChanged;
  });
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Doc().gCurrentPage, 1);
  EXPECT_EQ(Doc().gZoomLevel, 2);
  EXPECT_EQ(View().gViewOrigin.x, 160);
  EXPECT_EQ(View().gViewOrigin.y, 80);
  // R8 was added to the loaded copy of page 3. It is found here because the visitor reported a
  // change.
  EXPECT_EQ(AllPageReferences(), "R1|R2|R3 R8");
  // A visitor can stop the walk.
  seen.clear();
  VisitAllPages([&](int page) {
    seen.push_back(page);
    return kPageVisitStop;
  });
  EXPECT_EQ(seen, std::vector<int>{0});
  // Stopping on the first page still leads back to the page shown before the walk.
  EXPECT_EQ(Doc().gCurrentPage, 1);
}

TEST_F(PagesTest, LaterPagesMoveAboveTheGrownNodeRange) {
  for (int i = 1; i < 4; ++i) ASSERT_EQ(NewPageCommand(), 1);
  // GoToPage follows directly, so the loaded page is stored by hand first.
  SavePageState(Doc().gCurrentPage);
  ASSERT_EQ(GoToPage(1), 1);
  const int first[] = {1, 10, 20, 30};
  for (int i = 0; i < 4; ++i) {
    Doc().gPageInfo[i].firstNode = first[i];
    // New pages start with the flag set, so it is cleared here; otherwise the checks below could
    // not tell which pages were moved.
    Doc().gPageInfo[i].renumber = 0;
  }
  Doc().gPageInfo[0].lastNode = 8;
  Doc().gPageInfo[1].lastNode = 27;  // page 2 grew past page 3's start
  Doc().gPageInfo[2].lastNode = 41;  // and page 3, once moved, reaches past page 4
  ShiftPageNodeNumbers();
  EXPECT_EQ(Doc().gPageInfo[0].firstNode, 1);
  EXPECT_EQ(Doc().gPageInfo[1].firstNode, 10);
  // Page 3 started at 20, inside the range of page 2 that now ends at 27, so it moves to the next
  // ten, 30.
  EXPECT_EQ(Doc().gPageInfo[2].firstNode, 30);
  EXPECT_EQ(Doc().gPageInfo[2].renumber, 1);
  // Page 4 moves to 50, the next ten above the 41 recorded for page 3.
  EXPECT_EQ(Doc().gPageInfo[3].firstNode, 50);
  EXPECT_EQ(Doc().gPageInfo[3].renumber, 1);
  // The current page keeps its start, so it needs no renumbering.
  EXPECT_EQ(Doc().gPageInfo[1].renumber, 0);
}

TEST_F(PagesTest, ChangesSwitchAStaleBiasDisplayOff) {
  // Node number mode 2 is switched off just when bias voltages were shown. Mode 1 stays, and
  // without a bias display mode 2 stays as well.
  struct Case {
    int biasShown;
    int nodeNumbers;
    int nodeNumbersAfter;
  };
  const Case cases[] = {{1, 2, 0}, {1, 1, 1}, {0, 2, 2}};
  for (const Case& c : cases) {
    Doc().gModifiedCount = 4;
    View().gBiasVoltagesShown = c.biasShown;
    View().gNodeNumbersShown = c.nodeNumbers;
    Doc().gBiasNodeValues.resize(3);
    MarkModified();
    EXPECT_EQ(Doc().gModifiedCount, 5);
    EXPECT_EQ(View().gBiasVoltagesShown, 0);
    EXPECT_EQ(View().gNodeNumbersShown, c.nodeNumbersAfter);
    // The stored values are dropped together with the display. When nothing was shown they stay,
    // which is why they are cleared after the loop.
    EXPECT_EQ(Doc().gBiasNodeValues.empty(), c.biasShown == 1);
  }
  Doc().gBiasNodeValues.clear();
}

TEST_F(PagesTest, LeavingAPageDropsTheUndoRecord) {
  AddPageWithResistor("R2");
  UndoMarkInsert(kMarkPart);
  // Going away and back loads the page afresh, so an undo record made before can no longer be
  // applied to it.
  PageCommand(nullptr, kMenuPagePrevious);
  PageCommand(nullptr, kMenuPageNext);
  UndoCommand();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Undo buffer empty"});
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R2"}));
}

// ---- The page dialog ----

class PageDialogTest : public PageFixture {
 protected:
  // Every dialog test starts with four pages, R1 to R4, and page 2 shown. The page with R4 is
  // stored before the jump because GoToPage is called directly.
  void SetUp() override {
    PageFixture::SetUp();
    AddResistor("R1", 0, 0);
    for (const char* ref : {"R2", "R3", "R4"}) AddPageWithResistor(ref);
    SavePageState(Doc().gCurrentPage);
    ASSERT_EQ(GoToPage(1), 1);
  }
  void TearDown() override {
    // The runner is shared, so it is removed before the next test.
    SetPageDialogRunner(nullptr);
    PageFixture::TearDown();
  }
  // Installs a runner that plays the steps on the model and ends with the
  // last step's result.
  void Script(std::function<int(PageDialogModel&)> steps) {
    // The steps are captured by value, as the runner is called after Script has returned.
    SetPageDialogRunner([steps](void*, PageDialogModel* model) { return steps(*model); });
  }
};

TEST_F(PageDialogTest, ListsThePagesAndShowsTheChosenOne) {
  Doc().gPageInfo[3].name = DuplicateString("Output stage");
  Script([](PageDialogModel& m) {
    EXPECT_EQ(m.PageLines(), (std::vector<std::string>{"001", "002", "003", "004"}));
    EXPECT_EQ(m.Selected(), 1);
    EXPECT_EQ(m.EditText(), "2");
    EXPECT_EQ(m.Description(), "");
    // Delete is off when the dialog opens, even though page 2 is selected; choosing a later page
    // from the list turns it on.
    EXPECT_FALSE(m.DeleteEnabled());
    EXPECT_TRUE(m.StepEnabled());
    m.SelectFromList(3);
    EXPECT_EQ(m.EditText(), "4");
    EXPECT_EQ(m.Description(), "Output stage");
    EXPECT_TRUE(m.DeleteEnabled());
    // A result of 1 accepts the dialog and shows the page selected last, here index 3.
    return 1;
  });
  EXPECT_EQ(PageSelectDialog(nullptr), 1);
  EXPECT_EQ(Doc().gCurrentPage, 3);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R4"}));
}

TEST_F(PageDialogTest, TheEditFieldTakesOnlyPagesThatExist) {
  Script([](PageDialogModel& m) {
    // The field counts from 1 and the selection from 0. With four pages 9 and 0 are ignored, while
    // 3 selects index 2.
    m.EditFieldLeft("9", true);
    EXPECT_EQ(m.Selected(), 1);
    m.EditFieldLeft("1", false);  // not edited: not read
    EXPECT_EQ(m.Selected(), 1);
    m.EditFieldLeft("0", true);
    EXPECT_EQ(m.Selected(), 1);
    m.EditFieldLeft("3", true);
    EXPECT_EQ(m.Selected(), 2);
    return 1;
  });
  EXPECT_EQ(PageSelectDialog(nullptr), 1);
  EXPECT_EQ(PartReferences(), (std::vector<std::string>{"R3"}));
}

TEST_F(PageDialogTest, DeleteRefusesTheFirstPageAndDeletesAnother) {
  Script([](PageDialogModel& m) {
    m.SelectFromList(0);
    EXPECT_FALSE(m.DeleteEnabled());
    // Choosing page 3 turns the button on, and returning to the first page does not turn it off.
    // The refusal therefore has to come from PressDelete, which keeps the dialog open.
    m.SelectFromList(2);
    m.SelectFromList(0);
    EXPECT_TRUE(m.DeleteEnabled());
    EXPECT_EQ(m.PressDelete(), kPageDlgStayOpen);
    m.SelectFromList(2);
    return m.PressDelete();
  });
  // The answers are used in order: Ok closes the refusal, and Yes confirms the delete.
  messages_->QueueAnswer(qv::BoxAnswer::Ok);
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  EXPECT_EQ(PageSelectDialog(nullptr), kPageDlgDeleteResult);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Cannot delete first page",
                                                      "Are you sure you want to delete page 3?"}));
  EXPECT_EQ(AllPageReferences(), "R1|R2|R4");
}

TEST_F(PageDialogTest, StepsStopAtTheEndsAndNewAddsAPage) {
  Script([](PageDialogModel& m) { return m.PressPrevious(); });
  PageSelectDialog(nullptr);
  EXPECT_EQ(Doc().gCurrentPage, 0);
  PageSelectDialog(nullptr);  // on the first page already: no change
  EXPECT_EQ(Doc().gCurrentPage, 0);
  Script([](PageDialogModel& m) {
    // The step starts from the list selection. Index 3 is the last page, so it stays; a step from
    // the current page 0 would have ended at 1.
    m.SelectFromList(3);
    return m.PressNext();
  });
  PageSelectDialog(nullptr);
  EXPECT_EQ(Doc().gCurrentPage, 3);
  Script([](PageDialogModel& m) { return m.PressNew(); });
  PageSelectDialog(nullptr);
  EXPECT_EQ(Doc().gPageCount, 5);
  EXPECT_EQ(Doc().gCurrentPage, 4);
}

TEST_F(PageDialogTest, CancelAndAFailedDialogChangeNothing) {
  Script([](PageDialogModel& m) {
    m.SelectFromList(3);
    // A result of 0 cancels, so the selection of page 4 is discarded.
    return 0;
  });
  EXPECT_EQ(PageSelectDialog(nullptr), 0);
  EXPECT_EQ(Doc().gCurrentPage, 1);
  // Without a runner the dialog cannot be shown. The call reports that and returns 0, the same
  // result as a cancel.
  SetPageDialogRunner(nullptr);
  EXPECT_EQ(PageSelectDialog(nullptr), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Unable to display dialog"});
  EXPECT_EQ(Doc().gCurrentPage, 1);
}

// ---- The sheets record ----

TEST(SheetsRecordTest, RecordLayoutRoundTrips) {
  // This test uses no fixture, so it brings its own document state.
  ScopedSchematicState state;
  Doc().gPageCount = 3;
  Doc().gCurrentPage = 2;
  Doc().gPageInfo[0] = {1, 37, 0, nullptr};
  char name[] = "Power";
  Doc().gPageInfo[1] = {40, -1, 1, name};
  Doc().gPageInfo[2] = {50, 61, 1, nullptr};
  qv::ByteWriter out;
  WriteSheetsRecord(out);
  ASSERT_EQ(out.bytes().size(), kSheetsRecordSize);
  // Two words of 4 bytes come first, then 16 bytes for each of the 100 page slots: 8 + 1600 =
  // 1608.
  ASSERT_EQ(kSheetsRecordSize, 1608u);
  qv::ByteReader at(out.bytes());
  EXPECT_EQ(at.I32At(0), 3);
  EXPECT_EQ(at.I32At(4), 2);
  EXPECT_EQ(at.I32At(8 + 4), 37);       // page 1 last node
  EXPECT_EQ(at.I32At(8 + 16), 40);      // page 2 first node
  // Each slot holds the first node, the last node, the renumber flag and a word that tells whether
  // a name exists. Page 2 starts at 8 + 16, so its name word is at offset 36.
  EXPECT_EQ(at.I32At(8 + 16 + 12), 1);  // page 2 has a name
  EXPECT_EQ(at.I32At(8 + 32 + 12), 0);
  EXPECT_EQ(at.I32At(8 + 99 * 16), 1);  // unused slots keep their defaults
  EXPECT_EQ(at.I32At(8 + 99 * 16 + 4), -1);

  qv::ByteReader in(out.bytes());
  std::int32_t count = 0;
  std::int32_t current = 0;
  PageInfo info[kMaxPages];
  bool named[kMaxPages] = {};
  ASSERT_TRUE(ReadSheetsRecord(in, &count, &current, info, &named));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(current, 2);
  EXPECT_EQ(info[0].lastNode, 37);
  EXPECT_EQ(info[1].firstNode, 40);
  // The record says that a name exists but does not contain its text, so the pointer stays null
  // and the separate array reports which pages have one.
  EXPECT_EQ(info[1].name, nullptr);
  EXPECT_TRUE(named[1]);
  EXPECT_FALSE(named[2]);
  EXPECT_EQ(info[2].renumber, 1);
  qv::ByteWriter again;
  Doc().gPageInfo[1].name = nullptr;
  WriteSheetsRecord(again);
  std::vector<std::uint8_t> expected = out.bytes();
  // Removing the name must change nothing but the low byte of the name word of page 2, so the
  // expected image is the first one with that byte set to 0.
  expected[8 + 16 + 12] = 0;
  EXPECT_EQ(again.bytes(), expected);
  // Cut short.
  std::vector<std::uint8_t> shortRecord(out.bytes().begin(), out.bytes().begin() + 1000);
  qv::ByteReader cut(shortRecord);
  EXPECT_FALSE(ReadSheetsRecord(cut, &count, &current, info, nullptr));
}

}  // namespace
