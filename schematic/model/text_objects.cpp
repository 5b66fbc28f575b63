#include "schematic/model/text_objects.h"

#include <cstring>
#include <string_view>

#include "common/draw_target.h"
#include "schematic/model/memory.h"
#include "schematic/model/model_globals.h"
#include "schematic/model/pages.h"
#include "schematic/model/record_list.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_utils.h"
#include "schematic/shell/shell_globals.h"
#include "schematic/shell/shell_services.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/drawing/symbols_globals.h"

namespace {

// The colour that marks an object being placed or moved.
constexpr int kMovingColour = 3;

RecordList<TextRecord> Texts() { return {Doc().gTextListHead, Doc().gTextListTail, Doc().gTextCount, Doc().gSelectedText}; }

bool HasNothingToShow(const TextRecord* text) {
  if (text->boxFlag) return !text->boxLines || !text->boxLines[0];
  return !text->text[0];
}

void DrawOutline(const TextRecord* text) {
  int left;
  int top;
  int right;
  int bottom;
  SchematicToDevice(text->x + text->extentX1, text->y + text->extentY1, &left, &top);
  SchematicToDevice(text->x + text->extentX2, text->y + text->extentY2, &right, &bottom);
  SetPen(2, ScalePenWidth(1), kMovingColour);
  qv::BrushSpec previous = View().gDrawDC->Brush();
  View().gDrawDC->SetBrush({qv::BrushStyle::Null, previous.colour});
  View().gDrawDC->DrawRectangle({left, top, right, bottom});
  View().gDrawDC->SetBrush(previous);
}

}  // namespace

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
    InitTextObject(slot);
    CopyTextObject(slot, t);
    slot->colour = View().gDrawColours.frame;
  });
}

int RestoreTextList(const TextRecord* array, int count) {
  return RestoreRecords(array, count, NewTextObject,
                        [](TextRecord* text, const TextRecord* saved, int) { CopyTextObject(text, saved); });
}

void FreeTextArray(TextRecord* array, int count) { FreeRecordArray(array, count, ClearTextObject); }

void FreeTextChain(TextRecord* first, int* countVariable) {
  FreeRecordChain(first, countVariable, ReleaseWith(ClearTextObject));
}

TextRecord* CopyTextList(int* outCount, const TextRecord* first, int n) {
  return CopyRecordChain(outCount, first, n, [](TextRecord* copy, const TextRecord* t, int) {
    InitTextObject(copy);
    CopyTextObject(copy, t);
  });
}

// ---- Finding, selecting, editing ----

TextRecord* FindTextAtCursor() {
  TextRecord* t = Doc().gTextListHead;
  for (int i = 0; t && i < Doc().gTextCount; ++i, t = t->next)
    if (t->x + t->extentX1 <= View().gCursorPoint.x && View().gCursorPoint.x <= t->x + t->extentX2 &&
        t->y + t->extentY1 <= View().gCursorPoint.y && View().gCursorPoint.y <= t->y + t->extentY2)
      return t;
  return nullptr;
}

int SelectTextObject(TextRecord* text) { return SelectRecord(Texts(), text, RedrawTextObject); }

void UnselectTextObject() {
  UnselectRecord(Texts(), [](const TextRecord* text) { return text->normalColour; }, RedrawTextObject);
}

void EditSelectedText(void* owner) {
  TextRecord* text = Doc().gSelectedText;
  if (!text) return;
  int result = text->boxFlag ? EditTextBoxDialog(owner, text) : EditTextObjectDialog(owner, text->text);
  if (result != -1) MarkModified();
  UnselectTextObject();
  InvalidateSheet();
}

// ---- Measuring and drawing ----

int TextFontSize(const TextRecord* text) {
  int size = static_cast<int>(View().gFontState.referenceSize * text->sizeFactor);
  if (text->boxFlag) return static_cast<int>(size * 0.8);
  return size * Doc().gSymbolScale;
}

void DrawTextObject(TextRecord* text) {
  if (!View().gDrawDC || HasNothingToShow(text)) return;
  if (text->colour == kMovingColour) {
    DrawOutline(text);
    return;
  }
  if (text->boxFlag) {
    DrawTextBox(text);
    return;
  }
  SetFontSize(TextFontSize(text));
  SetTextColour(text->colour);
  int dx;
  int dy;
  SchematicToDevice(text->x, text->y, &dx, &dy);
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Baseline);
  View().gDrawDC->DrawText(dx, dy, text->text);
  if (View().gOutputMode == kOutputScreen && View().gDrawDC->CanMeasureText()) {
    int width;
    DeviceToSchematicDX(View().gDrawDC->TextExtent(text->text).width, &width);
    text->extentX2 = width;
  }
}

void MeasureTextBox(TextRecord* text) {
  text->extentX1 = text->extentY1 = text->extentX2 = text->extentY2 = 0;
  if (!text->boxLines || !text->boxLines[0]) return;
  SetFontSize(TextFontSize(text));
  int width;
  int height;
  MeasureText(text->boxLines, &width, &height);
  text->extentX2 = width;
  text->extentY2 = height;
}

void DrawTextBox(TextRecord* text) {
  if (!View().gDrawDC) return;
  MeasureTextBox(text);
  if (!text->boxLines) return;
  int left;
  int top;
  int right;
  int bottom;
  SchematicToDevice(text->x, text->y, &left, &top);
  SchematicToDevice(text->x + text->extentX2, text->y + text->extentY2, &right, &bottom);
  int cw = View().gFontState.charWidth;
  int ch = View().gFontState.charHeight;
  SetPen(0, ScalePenWidth(1), text->colour);
  View().gDrawDC->DrawRectangle({left - cw / 2, top - ch / 2, right + cw, bottom + ch / 2});
  if (View().gOutputMode == kOutputMetafile) return;
  SetTextColour(text->colour);
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Top);
  int lineHeight = View().gDrawDC->Metrics().height;
  std::string_view all(text->boxLines);
  int y = top;
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) View().gDrawDC->DrawText(left, y, line);
    y += lineHeight;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void RedrawTextObject(TextRecord* text) {
  if (!AcquireDrawingDC()) return;
  DrawTextObject(text);
  ReleaseDrawingDC();
}

// ---- Image ----

void WriteTextImage(qv::ByteWriter& out, const TextRecord& text) {
  out.Bytes(text.text, sizeof text.text);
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
  in.U32();
  text->owner = nullptr;
  text->next = nullptr;
  return in.ok();
}
