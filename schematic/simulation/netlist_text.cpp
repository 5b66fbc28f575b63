/*
 * Collects the texts of the current circuit that hold netlist lines and writes them to a stream
 * from the smallest y to the largest. WriteNetlistText first marks the texts that qualify in their
 * selected field, then takes the marked ones out one by one. Boxes are split into lines by
 * NextTextBoxLine, whose position is shared by its callers, so one walk through a box must end
 * before another begins.
 */
#include "schematic/simulation/netlist_text.h"

#include <cstring>

#include "common/ascii_text.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_objects.h"

namespace {

// Where NextTextBoxLine goes on.
std::size_t gBoxLineOffset = 0;

// A plain text set to always is raised to a comment, because WriteNetlistText drops whatever ranks
// as plain: "note" gives 1 here, but 0 with automatic use.
int KindOfTextObject(const TextRecord* text) {
  int kind = TextLineKind(text->text);
  if (text->netlistUse == kTextNetlistAlways && kind == kTextLinePlain) kind = kTextLineComment;
  return kind;
}

bool TakesPart(SchematicDocument& doc, const TextRecord* text) {
  return (text->netlistUse == kTextNetlistAuto || text->netlistUse == kTextNetlistAlways) &&
         text->owner == doc.gCurrentCircuit && !text->disabled;
}

}  // namespace

int TextLineKind(const char* line) {
  if (!line) return kTextLinePlain;
  while (qv::IsBlank(*line)) ++line;
  switch (*line) {
    case '.': return kTextLineCommand;
    case '+': return kTextLineContinuation;
    case '*':
    case '#': return kTextLineComment;
    default: return kTextLinePlain;
  }
}

int NextTextBoxLine(const TextRecord* box, int continueFlag, std::string* outLine) {
  outLine->clear();
  if (!continueFlag) gBoxLineOffset = 0;
  if (!box->boxLines) return -1;
  std::size_t length = std::strlen(box->boxLines);
  // The first test keeps the unsigned subtraction from wrapping when the offset is past the end.
  // For "ab\nc" the first call returns 2, and the next finds one character left and returns -1.
  if (gBoxLineOffset > length || length - gBoxLineOffset < 2) return -1;
  const char* start = box->boxLines + gBoxLineOffset;
  const char* end = std::strchr(start, '\n');
  std::size_t n = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
  outLine->assign(start, n);
  gBoxLineOffset += n + (end ? 1 : 0);
  // An empty line in the middle gives 0, so callers must loop while the result is at least 0.
  return static_cast<int>(n);
}

int TextBoxHasCommand(const TextRecord* box) {
  if (!box->boxLines || !box->boxLines[0] || box->netlistUse == kTextNetlistNever) return 0;
  int highest = box->netlistUse == kTextNetlistAlways ? kTextLineComment : kTextLinePlain;
  std::string line;
  for (int more = NextTextBoxLine(box, 0, &line); more >= 0; more = NextTextBoxLine(box, 1, &line)) {
    int kind = TextLineKind(line.c_str());
    if (kind > highest) highest = kind;
  }
  return highest;
}

void WriteTextBoxLines(std::FILE* stream, const TextRecord* box) {
  if (!box->boxLines || !box->boxLines[0] || box->netlistUse == kTextNetlistNever) return;
  if (box->netlistUse == kTextNetlistAlways) {
    std::fprintf(stream, "\n%s\n", box->boxLines);
    return;
  }
  std::fputs("\n", stream);
  std::string line;
  for (int more = NextTextBoxLine(box, 0, &line); more >= 0; more = NextTextBoxLine(box, 1, &line))
    if (TextLineKind(line.c_str()) != kTextLinePlain) std::fprintf(stream, "%s\n", line.c_str());
}

void WriteNetlistText(SchematicDocument& doc, std::FILE* stream, int* hasCommand) {
  TextRecord* t = doc.gTextListHead;
  // The selected field serves as the work mark, so a selection made earlier is lost.
  for (int i = 0; t && i < doc.gTextCount; ++i, t = t->next) t->selected = 0;
  int counted = 0;
  t = doc.gTextListHead;
  for (int i = 0; t && i < doc.gTextCount; ++i, t = t->next) {
    if (!TakesPart(doc, t)) continue;
    int kind = t->boxFlag ? TextBoxHasCommand(t) : KindOfTextObject(t);
    if (kind <= kTextLinePlain) continue;
    ++counted;
    // This is only ever set to 1, so the caller must clear it beforehand.
    if (kind == kTextLineCommand) *hasCommand = 1;
    // A continuation line on its own has nothing to continue.
    if (!t->boxFlag && kind == kTextLineContinuation) continue;
    t->selected = 1;
  }
  if (counted == 0) return;
  // Each pass writes the marked text with the smallest y. The strict comparison keeps list order
  // for equals: heights 300, 100, 100 come out as second, third, first.
  for (int pass = 0; pass < doc.gTextCount; ++pass) {
    TextRecord* first = nullptr;
    t = doc.gTextListHead;
    for (int i = 0; t && i < doc.gTextCount; ++i, t = t->next)
      if (t->selected && t->y <= View().gSheetExtent.height && (!first || t->y < first->y)) first = t;
    if (!first) break;
    if (first->boxFlag)
      WriteTextBoxLines(stream, first);
    else
      std::fprintf(stream, "%s\n", first->text);
    first->selected = 0;
  }
  // Texts below the sheet are not written; their marks must not read as a
  // selection afterwards.
  t = doc.gTextListHead;
  for (int i = 0; t && i < doc.gTextCount; ++i, t = t->next) t->selected = 0;
}
void WriteNetlistText(std::FILE* stream, int* hasCommand) { WriteNetlistText(Doc(), stream, hasCommand); }
