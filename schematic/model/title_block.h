// The title block of a page: ten text fields that the sheet frame draws in
// the page's lower right corner. The editor fills the file name, the page
// number, the sheet size, the creation date and a revision number and date
// itself; the user edits all of them in the Edit Title Block dialog.
//
// The schematic file stores TitleBlock (608 bytes) byte for byte, one per
// page; every field is a NUL-terminated text.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "common/byte_codec.h"

struct SchematicDocument;

struct TitleBlock {
  char title[128] = {};
  char subtitle[128] = {};
  char file[128] = {};
  char page[32] = {};
  char number[32] = {};
  char revision[16] = {};
  char drawnBy[64] = {};
  char created[32] = {};
  char revised[32] = {};
  char size[16] = {};
};

constexpr std::size_t kTitleBlockSize = 608;
constexpr int kTitleFieldCount = 10;

// Every field to its default ("Rev: 0", "Drawn by:", today's creation date,
// "Size: A", ...) in gTitleBlock; the revision stamp starts from the current
// change count.
void InitTitleBlock();
void InitTitleBlock(SchematicDocument& document);
// File field = "File: " and the schematic's path, shortened to fit.
void UpdateTitleFileField();
// Page field = "Page: %d of %d" for the current page, then the file field.
void UpdateTitlePageField();
// Writes the sheet size text ("Size: A", ...) into the size field.
void UpdateTitleSizeField(const char* sizeText);
// Raises the revision number and dates the revision when the document
// changed since the last stamp.
void StampRevision();
void StampRevision(SchematicDocument& document);
// The document holds what its file holds again (saved, read, cleared): no
// change, and no stamp since. The next change then differs from the last
// stamp's count, whichever way it is counted.
void ClearModifiedCount();

// Edit > Title Block. The window shows the fields' texts and reports which
// of them the user changed; the runner answers 1 for OK, 0 for Cancel or the
// close box, -1 when the dialog could not be made.
struct TitleBlockDialogState {
  std::string fields[kTitleFieldCount];  // title, subtitle, file, page, number, revision, drawn by, created, revised, size
  bool changed[kTitleFieldCount] = {};
};
using TitleBlockDialogRunner = std::function<int(void* owner, TitleBlockDialogState* state)>;
void SetTitleBlockDialogRunner(TitleBlockDialogRunner runner);
// 1 after OK (changed fields read back within their limits, the document
// marked changed), 0 after Cancel or when the dialog cannot be shown.
int EditTitleBlockDialog(void* owner);
// Characters (with the terminator) the dialog reads back into field i.
int TitleFieldReadLimit(int field);
// The dialog's field i of a block, as text.
std::string TitleFieldText(const TitleBlock& block, int field);

// The clock of the created and revised dates (tests set a fixed one; null
// restores the system clock).
void SetTitleBlockClock(std::function<std::time_t()> clock);

void WriteTitleBlockImage(qv::ByteWriter& out, const TitleBlock& block);
bool ReadTitleBlockImage(qv::ByteReader& in, TitleBlock* block);
