#include "schematic/model/page_objects.h"

#include "schematic/model/junctions.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/wires.h"
#include "schematic/shell/selection.h"
#include "schematic/shell/shell_globals.h"

void FreeAllPageObjects() {
  ClearSelection();
  FreePartList();
  FreeWireList();
  FreeJunctionList();
  FreeNodeLabelList();
  FreeTextList();
  ClearPart(&gPendingPart);
  gSelectedCount = 0;
  gSelectMode = 0;
  gPlacementBox.state = 0;
}
