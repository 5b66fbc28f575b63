/*
 * Lays out a sheet of symbols, one row per symbol and one column per orientation, and draws it.
 * BuildSheet makes four symbols from command text and two with the symbol generator, then places
 * eight turned parts of each in parts_. DrawSheet paints the grid, headings and those parts
 * through DrawOnePart, so BuildSheet must run first and a draw target must be set.
 */
#include "schematic/drawing/symbol_command_drawing.h"
#include "tests/schematic/drawing/symbol_sheet.h"

#include <cstdio>
#include <cstring>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/orientation.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/text_utils.h"

// Each entry is the list of operations applied in order: by the sheet's headings, 1 is a turn (R)
// and 5 a mirror (M). The order must match kHeadings in DrawSheet.
const std::vector<std::vector<int>> kEightOrientations = {{},     {1},       {1, 1},       {1, 1, 1},
                                                          {5},    {5, 1},    {5, 1, 1},    {5, 1, 1, 1}};

namespace {

void AddPins(SymbolRecord* s, std::initializer_list<PinRecord> pins) {
  s->pinCount = static_cast<int>(pins.size());
  // The symbol takes over the new array. Any earlier array is not released, so call this once, on
  // a symbol without pins.
  s->pins = static_cast<PinRecord*>(calloc(pins.size(), sizeof(PinRecord)));
  int i = 0;
  for (const PinRecord& p : pins) s->pins[i++] = p;
}

SymbolRecord* Generated(int shapeCode, int pins, const char* name) {
  // The generator works from settings shared by the session: they are reset first, filled in, used
  // by the build and cleared afterwards, so one symbol's choices do not reach the next.
  SymbolGenSettingsInit(&Session().gGenSettings);
  std::snprintf(Session().gGenSettings.name, sizeof Session().gGenSettings.name, "%s", name);
  Session().gGenSettings.shapeCode = shapeCode;
  Session().gGenSettings.showPinNames = 1;
  PlaceGeneratorPins();
  SetGeneratorPinCount(nullptr, pins);
  SymbolRecord* s = BuildGeneratedSymbol();
  SymbolGenSettingsClear(&Session().gGenSettings);
  return s;
}

}  // namespace

void SymbolSheetFixture::BuildSheet() {
  SymbolRecord* res = MakeSymbol(
      "RES", kSymbolPart,
      "M(-24,0);V(-20,-8);V(-12,8);V(-4,-8);V(4,8);V(12,-8);V(20,8);V(24,0);L(R,0,0,-12,1,0);L(V,0,0,12,1,2)",
      {-24, -12, 24, 12});
  AddPins(res, {{2, -40, 0, -24, -1, 0, "", {0, 0}}, {4, 40, 0, 24, -1, 0, "", {0, 0}}});
  SymbolRecord* diode = MakeSymbol("DIODE", kSymbolPart,
                                   "F();D(-8,-10,-8,10,8,0);M(8,-10);V(8,10);L(R,0,0,-16,1,0);L(V,0,0,16,1,2)",
                                   {-16, -16, 16, 16});
  AddPins(diode, {{2, -32, 0, -8, -1, 0, "", {0, 0}}, {4, 32, 0, 8, -1, 0, "", {0, 0}}});
  SymbolRecord* npn = MakeSymbol("QNPN", kSymbolPart,
                                 "C(8,0,22);M(0,-16);V(0,16);M(0,-6);V(16,-22);M(0,6);V(16,22);S(A,1,16,22,6,12);"
                                 "L(R,0,34,-8,0,2);L(V,0,34,8,0,2)",
                                 {-16, -24, 32, 24});
  AddPins(npn, {{2, -16, 0, 0, -1, 0, "", {0, 0}}, {1, 16, -32, -22, -1, 0, "", {0, 0}},
                {3, 16, 32, 22, -1, 0, "", {0, 0}}});
  SymbolRecord* lamp = MakeSymbol("LAMP", kSymbolPart,
                                  "A(0,0,16,16,0,180);M(-16,0);V(16,0);E(0,8,8,4);P(4,-16,16,16,16,8,24,-8,24);"
                                  "M(-4,-4);T(+,0,1,1,1);L(R,0,24,-16,0,0)",
                                  {-24, -24, 24, 24});
  AddPins(lamp, {{1, 0, -32, -16, -1, 0, "", {0, 0}}});
  SymbolRecord* gate = Generated(5, 3, "AND3");
  SymbolRecord* box = Generated(0, 3, "BOX3");
  // The generated symbols are entered in symbols_ here, since Generated only returns them.
  symbols_.push_back(gate);
  symbols_.push_back(box);

  const SymbolRecord* rows[] = {res, diode, npn, lamp, gate, box};
  rows_ = static_cast<int>(std::size(rows));
  char ref[16];
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < 8; ++c) {
      SymbolRecord* s = const_cast<SymbolRecord*>(rows[r]);
      // The number runs on over the whole sheet, so references stay unique even where rows share a
      // first letter: row 1, column 0 gives D9.
      std::snprintf(ref, sizeof ref, "%c%d", s->name[0], r * 8 + c + 1);
      PartRecord* p = AddPart(s, ref);
      // Only a symbol without a value of its own gets one here: 4k7 in the first row, the symbol's
      // name in the others.
      if (s->value[0] == '\0') std::snprintf(p->value, sizeof p->value, "%s", r == 0 ? "4k7" : s->name);
      for (int op : kEightOrientations[static_cast<std::size_t>(c)]) p->orientOps[p->orientCount++] = op;
      // Must follow the operations, since the centring below needs the turned box.
      TransformPartBox(p);
      // The middle of the turned box on the middle of the cell, on the grid.
      int x = 16 + kSheetCell / 2 + c * kSheetCell - (p->box.x1 + p->box.x2) / 2;
      int y = 48 + kSheetCell / 2 + r * kSheetCell - (p->box.y1 + p->box.y2) / 2;
      // Snapping comes after centring, so a part may stand slightly off the middle of its cell but
      // lies on the grid.
      SnapToGrid(&x, &y);
      p->x = x;
      p->y = y;
      parts_.push_back(p);
    }
  }
}

void SymbolSheetFixture::DrawOnePart(const PartRecord* part) {
  const SymbolRecord* s = part->symbol;
  SetPen(0, ScalePenWidth(1), part->colour);
  for (int i = 0; i < s->pinCount; ++i) {
    const PinRecord& pin = s->pins[i];
    std::int32_t x1 = pin.x, y1 = pin.y;
    // On sides 1 and 3 the pin is vertical and innerEnd is a y; otherwise it is horizontal and
    // innerEnd is an x, so a pin at (-40, 0) with innerEnd -24 runs to (-24, 0). The remainder
    // folds 5 onto 1 and 6 onto 2, while a side of 0 stays 0 and counts as horizontal.
    int side = (pin.side - 1) % 4 + 1;
    std::int32_t x2 = side == 1 || side == 3 ? pin.x : pin.innerEnd;
    std::int32_t y2 = side == 1 || side == 3 ? pin.innerEnd : pin.y;
    // Points are scaled in the symbol's own coordinates, then turned, and only then moved to the
    // part's place.
    ScalePointBySymbolScale(&x1, &y1);
    ScalePointBySymbolScale(&x2, &y2);
    TransformPoint(part, &x1, &y1);
    TransformPoint(part, &x2, &y2);
    MoveToSchematic(part->x + x1, part->y + y1);
    LineToSchematic(part->x + x2, part->y + y2);
  }
  SetTextColour(part->colour);
  ResetPartFont();
  DrawSymbolCommand(nullptr, 0, part);
  // The pin lines moved the current position, so it is set back to the part's origin before the
  // symbol's commands run.
  MoveToSchematic(part->x, part->y);
  for (int i = 0; i < s->commandCount; ++i) DrawSymbolCommand(&s->commands[i], 0, part);
  // Leaves the font horizontal for the next part, whatever the symbol's own texts chose.
  SetFontVertical(0);
}

void SymbolSheetFixture::DrawSheet() {
  View().gDrawDC->Clear(GetDrawColour(View().gDrawColours.background));
  DrawGridDots();
  static const char* const kHeadings[] = {"0", "R", "RR", "RRR", "M", "MR", "MRR", "MRRR"};
  SetTextColour(View().gDrawColours.frame);
  SetTextAlignment(1, 2);
  SetFontVertical(0);
  // Uses the same column middle as BuildSheet, so each heading stands over its parts; a change to
  // the margin of 16 must be made in both.
  for (int c = 0; c < 8; ++c) DrawTextAt(16 + kSheetCell / 2 + c * kSheetCell, 16, kHeadings[c]);
  for (const PartRecord* p : parts_) DrawOnePart(p);
  ReleasePen();
  ReleaseFont();
}
