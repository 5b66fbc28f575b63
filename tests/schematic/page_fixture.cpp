/*
 * Turns the object fixture's single page into page 0 of the page table and reads pages back as
 * short strings for comparison. Tear-down frees the pages before the object fixture frees its own
 * lists, so the current lists must be emptied in between.
 */
#include "tests/schematic/page_fixture.h"

#include "schematic/model/memory.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"

void PageFixture::SetUp() {
  ObjectFixture::SetUp();
  // Set before InitTitleBlock so that the title block cannot pick up the real time and differ
  // between runs.
  SetTitleBlockClock([] { return static_cast<std::time_t>(1700000000); });
  InitTitleBlock();
  SavePageState(0);
}

void FreeDocumentPages() {
  UndoClear();
  // Puts the current page's objects into the table, where FreePage can reach them.
  // ClearCurrentPageLists then drops the lists that still name them, so the base tear-down does
  // not free them again.
  SavePageState(Doc().gCurrentPage);
  for (int i = 0; i < Doc().gPageCount; ++i) {
    FreePage(i);
    MemFree(Doc().gPageInfo[i].name);
    Doc().gPageInfo[i].name = nullptr;
  }
  ClearCurrentPageLists();
}

void PageFixture::TearDown() {
  FreeDocumentPages();
  SetTitleBlockClock(nullptr);
  ObjectFixture::TearDown();
}

void PageFixture::AddPageWithResistor(const char* reference) {
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(NewPageCommand(), 1);
  AddResistor(reference, 100, 100);
}

std::vector<std::string> PageFixture::PartReferences() const {
  std::vector<std::string> out;
  const PartRecord* p = Doc().gPartListHead;
  for (int i = 0; p && i < Doc().gPartCount; ++i, p = p->next) out.emplace_back(p->reference);
  return out;
}

std::string PageFixture::AllPageReferences() {
  std::string out;
  // The bar depends on the page index alone, so an empty page still shows: R1, nothing and R3 give
  // "R1||R3".
  VisitAllPages([&](int page) {
    if (page > 0) out += "|";
    std::vector<std::string> refs = PartReferences();
    for (std::size_t i = 0; i < refs.size(); ++i) out += (i ? " " : "") + refs[i];
    return kPageVisitKeep;
  });
  return out;
}

std::vector<std::string> PageFixture::TakeMessages() {
  std::vector<std::string> out;
  for (const qv::BoxRequest& box : messages_->Shown()) out.push_back(box.text);
  messages_->Clear();
  return out;
}
