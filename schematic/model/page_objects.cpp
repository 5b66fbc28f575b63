/*
 * Empties the current page's lists of parts, wires, junctions, labels and texts and resets the
 * selection state. ClearSelection runs first, while the selected records still exist.
 */
#include "schematic/model/page_objects.h"

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"

void FreeAllPageObjects() {
  ClearSelection();
  FreePartList();
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  ClearPart(&View().gPendingPart);
  View().gSelectedCount = 0;
  View().gSelectMode = 0;
  View().gPlacementBox.state = 0;
}
