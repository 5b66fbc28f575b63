/*
 * Keeps the document's free texts in one linked list and covers their life: creation, deep copies,
 * snapshots and restores, picking with the cursor, editing, font size and the stored image. List
 * work goes through the shared record helpers, with Texts() naming the list and ClearTextObject
 * freeing the box lines each record owns. Because of that ownership, records are duplicated
 * through CopyTextObject and not by plain assignment. An image carries neither pointers nor box
 * lines, so whoever reads one has to attach the lines, the owner and the list link afterwards.
 */
#include "schematic/model/text_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/checked_number.h"
#include "common/draw_target.h"
#include "schematic/model/memory.h"
#include "schematic/model/object_redraw.h"
#include "schematic/model/pages.h"
#include "schematic/model/record_list.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/undo.h"

namespace {

RecordList<TextRecord> Texts() { return {Doc().gTextListHead, Doc().gTextListTail, Doc().gTextCount, Doc().gSelectedText}; }

}  // namespace

float BoundedTextSizeFactor(float stored) {
  // NaN is tested first because it compares false with both bounds and would slip through the
  // clamp.
  if (std::isnan(stored)) return kTextSizeFactor;
  return std::clamp(stored, 0.0f, static_cast<float>(kMaxTextSizeFactor));
}

TextRecord* InitTextObject(TextRecord* text) {
  std::memset(text, 0, sizeof *text);
  text->sizeFactor = kTextSizeFactor;
  text->normalColour = View().gDrawColours.text;
  text->colour = View().gDrawColours.text;
  return text;
}

TextRecord* NewTextObject() {
  auto* text = static_cast<TextRecord*>(MemAlloc(sizeof(TextRecord)));
  if (!text) return nullptr;
  // The record is initialised before it joins the list, so a walk of the list never meets
  // uninitialised box lines or extents.
  InitTextObject(text);
  AppendRecord(Texts(), text);
  return text;
}

void ClearTextObject(TextRecord* text) {
  if (!text) return;
  text->text[0] = '\0';
  MemFree(text->boxLines);
  text->boxLines = nullptr;
}

// A text owns its box lines: they go with it.
int DeleteTextObject(TextRecord* text) { return DeleteRecord(Texts(), text, ReleaseWith(ClearTextObject)); }

int DeleteTextObjectCmd(TextRecord* text) { return DeleteTextObject(text); }

void FreeTextList() { FreeRecordList(Texts(), ReleaseWith(ClearTextObject)); }

void CopyTextObject(TextRecord* target, const TextRecord* source) {
  // The whole record is copied over the target, so the fields that tie the target to its own list
  // and circuit are saved here and put back below. The target must own no box lines on entry: its
  // old pointer is overwritten, not freed. The source's pointer is then replaced by a copy, or
  // both records would free the same block.
  int colour = target->colour;
  SubcktRecord* owner = target->owner;
  TextRecord* next = target->next;
  std::memcpy(target, source, sizeof *target);
  target->boxLines = DuplicateString(source->boxLines);
  target->colour = colour;
  target->owner = owner;
  target->next = next;
  target->selected = 0;
  target->disabled = 0;
}

// ---- Arrays and chains ----

TextRecord* SnapshotTextList(int* outCount) {
  return SnapshotRecordList(Texts(), outCount, [](TextRecord* slot, const TextRecord* t, int) {
    // CopyTextObject keeps the target's owner and next, so the raw slot must be initialised first;
    // both stay null in a snapshot, which therefore does not lead back into the live list.
    InitTextObject(slot);
    CopyTextObject(slot, t);
    slot->colour = View().gDrawColours.frame;
  });
}

int RestoreTextList(const TextRecord* array, int count) {
  // Each record is appended by NewTextObject before it is filled. The copy leaves next alone, so
  // the new chain stays intact, and the drawing colour stays the one a new text gets.
  return RestoreRecords(array, count, NewTextObject,
                        [](TextRecord* text, const TextRecord* saved, int) { CopyTextObject(text, saved); });
}

void FreeTextArray(TextRecord* array, int count) { FreeRecordArray(array, count, ClearTextObject); }

void FreeTextChain(TextRecord* first, int* countVariable) {
  FreeRecordChain(first, countVariable, ReleaseWith(ClearTextObject));
}

// ---- Finding, selecting, editing ----

TextRecord* FindTextAtCursor() {
  TextRecord* t = Doc().gTextListHead;
  // The edges count as hits and the first match in list order wins. A text at (100, 50) with
  // extents (0, -20, 80, 0) is hit for x from 100 to 180 and y from 30 to 50. The count bounds the
  // walk as well as the null link.
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next)
    if (t->x + t->extentX1 <= View().gCursorPoint.x && View().gCursorPoint.x <= t->x + t->extentX2 &&
        t->y + t->extentY1 <= View().gCursorPoint.y && View().gCursorPoint.y <= t->y + t->extentY2)
      return t;
  return nullptr;
}

int SelectTextObject(TextRecord* text) {
  return SelectRecord(Texts(), text, [](TextRecord* t) { CurrentObjectRedrawer().RedrawTextObject(t); });
}

void UnselectTextObject() {
  UnselectRecord(
      Texts(), [](const TextRecord* text) { return text->normalColour; },
      [](TextRecord* t) { CurrentObjectRedrawer().RedrawTextObject(t); });
}

void EditSelectedText(void* owner) {
  TextRecord* text = Doc().gSelectedText;
  if (!text) return;
  int result = text->boxFlag ? EditTextBoxDialog(owner, text) : EditTextObjectDialog(owner, text->text);
  // Only -1 leaves the document unmarked: a text edited down to nothing returns 0 and is still a
  // change.
  if (result != -1) {
    MarkModified();
    UndoDropForUnrecordedEdit();
  }
  UnselectTextObject();
  InvalidateSheet();
}

// ---- Measuring and drawing ----

int TextFontSize(const TextRecord* text) {
  // Checked: a record made in memory may hold any factor.
  const int size = qv::CheckedInt(static_cast<double>(View().gFontState.referenceSize) * text->sizeFactor);
  // The first product is already a whole number when the second factor is applied. With a
  // reference size of 10 and a factor of 2 the size is 20: a box gets 16, a text object at symbol
  // scale 1.5 gets 30.
  if (text->boxFlag) return qv::CheckedInt(size * 0.8);
  return qv::CheckedInt(static_cast<double>(size) * Doc().gSymbolScale);
}

// ---- Image ----

void WriteTextImage(qv::ByteWriter& out, const TextRecord& text) {
  out.Bytes(text.text, sizeof text.text);
  // The pointer slot holds just a flag, as an address means nothing in a file; the lines
  // themselves are left to the caller. The order and width of these writes must match
  // ReadTextImage field for field.
  out.U32(text.boxLines ? 1 : 0);
  out.I32(text.boxFlag);
  out.I32(text.netlistUse);
  out.I32(text.x);
  out.I32(text.y);
  out.I32(text.extentX1);
  out.I32(text.extentY1);
  out.I32(text.extentX2);
  out.I32(text.extentY2);
  for (std::int32_t w : text.reserved292) out.I32(w);
  out.F32(text.sizeFactor);
  for (std::int32_t w : text.reserved304) out.I32(w);
  out.I32(text.normalColour);
  for (std::int32_t w : text.reserved316) out.I32(w);
  out.Bytes(text.reserved328, sizeof text.reserved328);
  out.I32(text.colour);
  out.I32(text.selected);
  out.I32(text.disabled);
  out.I32(text.owner ? text.owner->index : 0);
  out.U32(0);
}

bool ReadTextImage(qv::ByteReader& in, TextRecord* text, std::int32_t* ownerIndex, bool* hasBoxLines) {
  in.Bytes(text->text, sizeof text->text);
  // The stored bytes may lack a NUL, so the last one is forced before anything treats the field as
  // a string.
  text->text[sizeof text->text - 1] = '\0';
  *hasBoxLines = in.U32() != 0;
  text->boxLines = nullptr;
  text->boxFlag = in.I32();
  text->netlistUse = in.I32();
  text->x = in.I32();
  text->y = in.I32();
  text->extentX1 = in.I32();
  text->extentY1 = in.I32();
  text->extentX2 = in.I32();
  text->extentY2 = in.I32();
  for (std::int32_t& w : text->reserved292) w = in.I32();
  text->sizeFactor = in.F32();
  for (std::int32_t& w : text->reserved304) w = in.I32();
  text->normalColour = in.I32();
  for (std::int32_t& w : text->reserved316) w = in.I32();
  in.Bytes(text->reserved328, sizeof text->reserved328);
  text->colour = in.I32();
  text->selected = in.I32();
  text->disabled = in.I32();
  *ownerIndex = in.I32();
  // The slot of the next pointer is read only to keep the reader in step with the 372-byte layout.
  in.U32();
  text->owner = nullptr;
  text->next = nullptr;
  return in.ok();
}
