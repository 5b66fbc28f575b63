/*
 * Ends the running tool before another starts, by turning the editing state into that tool's own
 * end call.
 */
#include "schematic/shell/tool_ends.h"

#include "schematic/model/schematic_state.h"
#include "schematic/shell/graphics_tools.h"
#include "schematic/shell/label_tool.h"
#include "schematic/shell/part_placement.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/text_tool.h"
#include "schematic/shell/wire_tools.h"

// Part placement gets its end call whatever keep says; keep guards the drawing tools.
void EndOtherTools(void* owner, int keep) {
  StartInsertPart(owner, kPlacementEnd, 0);
  EndDrawingTools(owner, keep);
}

void EndDrawingTools(void* owner, int keep) {
  const int state = View().gEditState;
  // A tool passes its own state as keep to restart without being ended first.
  if (state == keep) return;
  switch (state) {
    case EditDrawWire: StartInsertWire(owner, 0); break;
    case EditPlaceJunction: StartInsertJunction(owner, 0); break;
    case EditPlaceLabel: StartLabelNode(owner, kToolEnd); break;
    case EditPlaceText: StartInsertText(owner, kToolEnd); break;
    case EditDrawGraphic:
    case EditDrawRectangle: EndGraphicTool(); break;
    default: break;
  }
}
