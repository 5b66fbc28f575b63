/*
 * Writes node names over the page circuit by circuit, then the bias labels. SelectNodeTable works
 * on gCurrentCircuit, so DrawNodeNumbers makes each circuit current in turn and must put the
 * remembered one back before the bias labels are prepared. Names and labels whose anchor falls
 * outside the view are left out.
 */
#include "schematic/drawing/node_number_display.h"

#include <algorithm>
#include <vector>

#include "schematic/drawing/bias_label_places.h"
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
  // With viewRight 500 and a character width of 6, x may reach 488.
  const DrawingState& s = View().gDrawState;
  const int cw = View().gFontState.charWidthSch;
  const int ch = View().gFontState.charHeightSch;
  return x >= View().gViewOrigin.x && x <= s.viewRight - 2 * cw && y >= View().gViewOrigin.y + ch && y <= s.viewBottom;
}

}  // namespace

int DrawNodeNumbers() {
  if (View().gNodeNumbersShown == 0) return 0;
  ResetPartFont();
  if (PlaceNodeNumbers() <= 0) return 0;
  SetTextColour(View().gDrawColours.nodeNumbers);
  SubcktRecord* remembered = Doc().gCurrentCircuit;
  // Nothing set yet: the alignment is sent only when it differs from that of the last name drawn.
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
  // Gathered once for the whole list; ClearBiasPlace returns a label of its own, so the stored
  // places stay as prepared and the view test applies to the final place.
  const BiasPlaceMarks marks = GatherBiasPlaceMarks();
  for (const BiasLabel& placed : Doc().gBiasLabels) {
    if (placed.length <= 0) continue;
    const BiasLabel label = ClearBiasPlace(placed, marks);
    if (!InsideView(label.x, label.y)) continue;
    SetTextAlignment(label.hAlign, label.vAlign);
    DrawTextAt(label.x, label.y, label.text);
  }
  // Later text must not inherit the opaque background.
  SetOpaqueText(0);
}
