/*
 * Fills, stamps, edits and stores the title block texts of the current document. The kFields table
 * drives the generic paths: its index is the field number for the dialog, for TitleFieldText and
 * for the file image. Automatic texts go through SetText, which cuts them to their field.
 * StampRevision compares gModifiedCount with gTitleStampCount, so a document gets one new revision
 * per batch of changes, and code that resets one count must reset the other. The dialog window and
 * the clock are plugged in through setters.
 */
#include "schematic/model/title_block.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>

#include "common/c_locale.h"
#include "common/utf8_text.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/undo.h"

namespace {

// Counts the terminator and must equal the size of TitleBlock::file: a text of 127 bytes fits, one
// of 128 is shortened.
constexpr std::size_t kFileFieldLimit = 128;
// The created and revised dates hold at most this many characters.
constexpr std::size_t kDateLength = 20;

// Rows stand in the order of the struct's members. Moving a row would change both the byte order
// of the file image and the field numbers the dialog uses.
struct FieldInfo {
  std::size_t offset;
  std::size_t width;
  // Includes the terminator, so the page field's 20 lets 19 bytes come back from the dialog
  // although its storage could hold 31.
  int readLimit;
};

// Storage of each field and the characters the dialog reads back into it.
constexpr FieldInfo kFields[kTitleFieldCount] = {
    {offsetof(TitleBlock, title), 128, 128},   {offsetof(TitleBlock, subtitle), 128, 128},
    {offsetof(TitleBlock, file), 128, 128},    {offsetof(TitleBlock, page), 32, 20},
    {offsetof(TitleBlock, number), 32, 32},    {offsetof(TitleBlock, revision), 16, 12},
    {offsetof(TitleBlock, drawnBy), 64, 64},   {offsetof(TitleBlock, created), 32, 22},
    {offsetof(TitleBlock, revised), 32, 22},   {offsetof(TitleBlock, size), 16, 10},
};

// An empty function means the system clock. As a function-local static it is built on first use,
// whichever caller comes first.
std::function<std::time_t()>& Clock() {
  static std::function<std::time_t()> clock;
  return clock;
}

std::function<int(void*, TitleBlockDialogState*)>& Runner() {
  static TitleBlockDialogRunner runner;
  return runner;
}

// The index is not checked here; callers must pass 0 to kTitleFieldCount - 1.
char* Field(TitleBlock& block, int i) { return reinterpret_cast<char*>(&block) + kFields[i].offset; }
const char* Field(const TitleBlock& block, int i) { return reinterpret_cast<const char*>(&block) + kFields[i].offset; }

// A local date in the C locale, so month names read the same for every user.
std::string LocalDate(const char* format) {
  std::time_t now = Clock() ? Clock()() : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime_l returns 0 when the result does not fit, and the buffer is then unspecified; ending
  // the text at n makes that an empty string.
  std::size_t n = strftime_l(text, sizeof text, format, &local, qv::CLocale());
  text[n] = '\0';
  // "Created: 05-Mar-2024" is exactly 20 characters and passes whole.
  if (n > kDateLength) text[kDateLength] = '\0';
  return text;
}

// N comes from the array itself, so a longer text is cut to N - 1 bytes and the terminator always
// has room.
template <std::size_t N>
void SetText(char (&field)[N], const char* text) {
  std::size_t n = strnlen(text, N - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

}  // namespace

void InitTitleBlock(SchematicDocument& doc) {
  TitleBlock& t = doc.gTitleBlock;
  t = TitleBlock{};
  SetText(t.file, "File: ");
  char page[32];
  // gCurrentPage counts from 0: the first of two pages reads "Page: 1 of 2".
  std::snprintf(page, sizeof page, "Page: %d of %d", doc.gCurrentPage + 1, doc.gPageCount);
  SetText(t.page, page);
  SetText(t.number, "No:");
  SetText(t.revision, "Rev: 0");
  SetText(t.drawnBy, "Drawn by:");
  SetText(t.created, LocalDate("Created: %d-%b-%Y").c_str());
  SetText(t.size, "Size: A");
  // With both counts equal, StampRevision does nothing until a further change: a block set up at
  // count 3 is first stamped at count 4 and becomes "Rev: 1".
  doc.gTitleStampCount = doc.gModifiedCount;
}
void InitTitleBlock() { InitTitleBlock(Doc()); }

void UpdateTitleFileField() {
  std::string text = std::string("File: ") + Doc().gSchematicPath;
  if (text.size() >= kFileFieldLimit) {
    const char* slash = std::strrchr(Doc().gSchematicPath, '/');
    // slash still points at the '/', so /a/long/path/amp.sch becomes "File: ../amp.sch".
    if (slash) text = std::string("File: ..") + slash;
  }
  // Reached with a very long file name or a path without a slash. 125 bytes, two dots and the
  // terminator fill the 128 of the field.
  if (text.size() >= kFileFieldLimit) text = std::string(qv::CutAtCharacter(text, 125)) + "..";
  SetText(Doc().gTitleBlock.file, text.c_str());
}

void UpdateTitlePageField() {
  char page[32];
  std::snprintf(page, sizeof page, "Page: %d of %d", Doc().gCurrentPage + 1, Doc().gPageCount);
  SetText(Doc().gTitleBlock.page, page);
  UpdateTitleFileField();
}

void UpdateTitleSizeField(const char* sizeText) { SetText(Doc().gTitleBlock.size, sizeText ? sizeText : ""); }

void StampRevision(SchematicDocument& doc) {
  if (doc.gModifiedCount == 0 || doc.gModifiedCount == doc.gTitleStampCount) return;
  doc.gTitleStampCount = doc.gModifiedCount;
  TitleBlock& t = doc.gTitleBlock;
  // A revision text that does not start with this prefix in any letter case is left as the user
  // wrote it; only the revised date below is renewed.
  if (strncasecmp(t.revision, "Rev: ", 5) == 0) {
    int number = qv::AtoI(t.revision + 5);
    if (number < 0) number = 0;
    // The highest revision a number holds stays the last one.
    if (number < INT_MAX) ++number;
    char text[32];
    // The longest result, "Rev: 2147483647", takes 15 characters and just fits the 16-byte field
    // with its terminator.
    std::snprintf(text, sizeof text, "Rev: %d", number);
    SetText(t.revision, text);
  }
  SetText(t.revised, LocalDate("%d-%b-%Y %H:%M").c_str());
}
void StampRevision() { StampRevision(Doc()); }

// Resetting only gModifiedCount would leave an old stamp of, say, 5 behind, and a stamp asked for
// at the fifth new change would be skipped.
void ClearModifiedCount() {
  Doc().gModifiedCount = 0;
  Doc().gTitleStampCount = 0;
}

int TitleFieldReadLimit(int field) { return field >= 0 && field < kTitleFieldCount ? kFields[field].readLimit : 0; }

std::string TitleFieldText(const TitleBlock& block, int field) {
  if (field < 0 || field >= kTitleFieldCount) return {};
  const char* text = Field(block, field);
  return std::string(text, strnlen(text, kFields[field].width));
}

void SetTitleBlockDialogRunner(TitleBlockDialogRunner runner) { Runner() = std::move(runner); }

int EditTitleBlockDialog(void* owner) {
  if (!Runner()) {
    ShowDialogFailedBox();
    return 0;
  }
  TitleBlockDialogState state;
  for (int i = 0; i < kTitleFieldCount; ++i) state.fields[i] = TitleFieldText(Doc().gTitleBlock, i);
  int answer = Runner()(owner, &state);
  if (answer < 0) {
    ShowDialogFailedBox();
    return 0;
  }
  if (answer == 0) return 0;
  // Unchanged fields are skipped, so a stored text longer than its read limit is not cut merely
  // because the user pressed OK.
  for (int i = 0; i < kTitleFieldCount; ++i) {
    if (!state.changed[i]) continue;
    std::string text = state.fields[i].substr(0, static_cast<std::size_t>(kFields[i].readLimit - 1));
    std::snprintf(Field(Doc().gTitleBlock, i), kFields[i].width, "%s", text.c_str());
  }
  UpdateStatusBar();
  InvalidateSheet();
  // Counted, not set: the stamp of a count of 1 would hide this change.
  ++Doc().gModifiedCount;
  UndoDropForUnrecordedEdit();
  return 1;
}

void SetTitleBlockClock(std::function<std::time_t()> clock) { Clock() = std::move(clock); }

// Writes full widths, not just the texts, so the image has the same length whatever the fields
// hold.
void WriteTitleBlockImage(qv::ByteWriter& out, const TitleBlock& block) {
  for (int i = 0; i < kTitleFieldCount; ++i) out.Bytes(Field(block, i), kFields[i].width);
}

bool ReadTitleBlockImage(qv::ByteReader& in, TitleBlock* block) {
  for (int i = 0; i < kTitleFieldCount; ++i) {
    char* field = Field(*block, i);
    in.Bytes(field, kFields[i].width);
    // The bytes read need not contain a terminator; this one keeps later string calls inside the
    // field.
    field[kFields[i].width - 1] = '\0';
  }
  // Checked once after all fields, so block has already been overwritten when this returns false.
  return in.ok();
}
