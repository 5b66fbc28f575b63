#include "schematic/drawing/node_number_display.h"

#include <algorithm>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/simulation/node_number_placement.h"
#include "schematic/simulation/node_table.h"

namespace {

// Room is kept at the right edge and under the top edge so a name is never
// cut by the border of the view.
bool InsideView(int x, int y) {
  const DrawingState& s = View().gDrawState;
  const int cw = View().gFontState.charWidthSch;
  const int ch = View().gFontState.charHeightSch;
  return x >= View().gViewOrigin.x && x <= s.viewRight - 2 * cw && y >= View().gViewOrigin.y + ch && y <= s.viewBottom;
}

bool Overlap(const DeviceBox& a, const DeviceBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The bodies of the top-level circuit's parts on the device (a part's own
// pins stand outside its body): a bias value written over a symbol is as
// hard to read as one written over a text.
std::vector<DeviceBox> PartBodies() {
  std::vector<DeviceBox> bodies;
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != Doc().gSubcktListHead || !part->symbol) continue;
    int x1, y1, x2, y2;
    SchematicToDevice(part->x + part->box.x1, part->y + part->box.y1, &x1, &y1);
    SchematicToDevice(part->x + part->box.x2, part->y + part->box.y2, &x2, &y2);
    // A value may touch a body's outline, not cross it.
    DeviceBox body{std::min(x1, x2) + 1, std::min(y1, y2) + 1, std::max(x1, x2) - 1, std::max(y1, y2) - 1};
    if (body.left < body.right && body.top < body.bottom) bodies.push_back(body);
  }
  return bodies;
}

// Whether (x, y) is on the box or within reach of it.
bool Holds(const DeviceBox& box, int x, int y, int reach) {
  return x >= box.left - reach && x <= box.right + reach && y >= box.top - reach && y <= box.bottom + reach;
}

// Whether the label written at (x, y) with alignment h, v covers none of the
// page's texts drawn so far and none of the bodies but those of the parts at
// its pin (a pin reaches a grid step or so out of its body): a current
// stands beside its own part.
bool ClearOfPageMarks(int x, int y, int h, int v, const char* text, const std::vector<DeviceBox>& bodies,
                      int pinX, int pinY) {
  SetTextAlignment(h, v);
  const DeviceBox box = TextBoxAt(x, y, text);
  for (const DeviceBox& other : View().gDrawState.pageTexts)
    if (Overlap(box, other)) return false;
  int reach = 0;
  SchematicToDeviceDX(View().gGridStep.x + 1, &reach);
  for (const DeviceBox& body : bodies)
    if (!Holds(body, pinX, pinY, reach) && Overlap(box, body)) return false;
  return true;
}

// Where a bias label is written: where the display places it, beside its
// node's wire or its part's first pin, unless a part's text or body, a
// node's name or another label is there; then the first free place on the
// other side of that wire or pin, or further along it. Where every place is
// taken the label keeps its own (it is drawn on an opaque box, so its value
// can still be read).
BiasLabel ClearPlaceOf(const BiasLabel& label, const std::vector<DeviceBox>& bodies) {
  const int cw = View().gFontState.charWidthSch;
  const int ch = View().gFontState.charHeightSch;
  constexpr int kBottom = 0, kTop = 2, kLeft = 0, kRight = 2;
  // Across a horizontal wire: the other side of the line a half character
  // from the text's edge; across a vertical one, two characters over.
  const int flipV = label.vAlign == kBottom ? kTop : label.vAlign == kTop ? kBottom : -1;
  const int flipVy = label.vAlign == kBottom ? ch / 2 : -ch / 2;
  const int flipH = label.hAlign == kLeft ? kRight : label.hAlign == kRight ? kLeft : -1;
  const int flipHx = label.hAlign == kLeft ? -2 * cw : 2 * cw;
  int width = 0, height = 0;
  MeasureText(label.text, &width, &height);
  struct Place {
    int dx, dy, h, v;
  };
  std::vector<Place> places{{0, 0, label.hAlign, label.vAlign}};
  if (flipV >= 0) places.push_back({0, flipVy, label.hAlign, flipV});
  if (flipH >= 0) places.push_back({flipHx, 0, flipH, label.vAlign});
  if (flipV >= 0 && flipH >= 0) places.push_back({flipHx, flipVy, flipH, flipV});
  for (int step : {1, -1, 2, -2, 3, -3}) {
    places.push_back({0, step * ch * 5 / 4, label.hAlign, label.vAlign});
    places.push_back({step * (width + cw), 0, label.hAlign, label.vAlign});
  }
  // A current is written at its part's first pin, a voltage beside its
  // wire (whose end may be a pin too): only a current keeps to its part.
  int pinX = 1 << 30, pinY = 1 << 30;
  if (label.length > 0 && label.text[label.length - 1] == 'A') SchematicToDevice(label.x, label.y, &pinX, &pinY);
  for (const Place& p : places) {
    if (!ClearOfPageMarks(label.x + p.dx, label.y + p.dy, p.h, p.v, label.text, bodies, pinX, pinY)) continue;
    BiasLabel placed = label;
    placed.x += p.dx;
    placed.y += p.dy;
    placed.hAlign = p.h;
    placed.vAlign = p.v;
    return placed;
  }
  return label;
}

}  // namespace

int DrawNodeNumbers() {
  if (View().gNodeNumbersShown == 0) return 0;
  ResetPartFont();
  if (PlaceNodeNumbers() <= 0) return 0;
  SetTextColour(View().gDrawColours.nodeNumbers);
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  int h = -1, v = -1;
  SubcktRecord* circuit = Doc().gSubcktListHead;
  for (int c = 0; circuit && c < Doc().gSubcktCount; ++c, circuit = circuit->next) {
    Doc().gCurrentCircuit = circuit;
    SelectNodeTable();
    for (int n = 0; Doc().gNodeTable && n < Doc().gNodeCount; ++n) {
      const NodeRecord& node = Doc().gNodeTable[n];
      if (node.nameState != -1 || !InsideView(node.labelX, node.labelY)) continue;
      if (node.alignH != h || node.alignV != v) {
        h = node.alignH;
        v = node.alignV;
        SetTextAlignment(h, v);
      }
      DrawTextAt(node.labelX, node.labelY, node.name);
    }
  }
  Doc().gCurrentCircuit = remembered;
  SelectNodeTable();
  DrawBiasLabels();
  return 1;
}

void DrawBiasLabels() {
  if (!View().gBiasVoltagesShown && !View().gBiasCurrentsShown) return;
  if (PrepareBiasLabels() != 1) return;
  ResetPartFont();
  SetTextColours(View().gDrawColours.biasLabels, View().gDrawColours.background);
  const std::vector<DeviceBox> bodies = PartBodies();
  for (const BiasLabel& placed : Doc().gBiasLabels) {
    if (placed.length <= 0) continue;
    const BiasLabel label = ClearPlaceOf(placed, bodies);
    if (!InsideView(label.x, label.y)) continue;
    SetTextAlignment(label.hAlign, label.vAlign);
    DrawTextAt(label.x, label.y, label.text);
  }
  SetOpaqueText(0);
}
