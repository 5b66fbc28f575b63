// Where each bias value is written on the page: at its own node or part,
// clear of what the page shows. The display proposes a place (beside the
// node's wire or the part's first pin); where a text, a part's body,
// another net's name or another net's wire is there, the value moves along
// its own node's wires and pins (a current around its own part) to the
// nearest free place. A value next to another net's name or on another
// net's wire or pin lead would read as that net's. Where a node has no
// wire (parts set pin to pin) and none of those places is free, the value
// may stand anywhere within a line of one of its pins.
//
// Everything is decided on the sheet, in schematic units, on the boxes the
// font's size gives the texts (schematic/drawing/text_box_estimate.h), so
// that the screen, the printer and every picture put each value in the
// same place.
#pragma once

#include <vector>

#include "schematic/model/bias_display.h"
#include "schematic/model/view_types.h"

// What stands on the top-level circuit's page, gathered once per paint of
// the bias labels.
struct BiasPlaceMarks {
  struct Body {
    SheetBox box;
    const PartRecord* part = nullptr;
  };
  struct NetBox {
    SheetBox box;
    int node = 0;
  };
  std::vector<Body> bodies;   // the parts' bodies
  std::vector<NetBox> names;  // the node labels, by the node they name
  std::vector<NetBox> wires;  // the wires, each as a line box
  struct Pin {
    int x = 0, y = 0, node = 0;
    const PartRecord* part = nullptr;
  };
  std::vector<Pin> pins;  // the parts' pins on a node
  // The pins' lines, from the connection point to the body, by their node:
  // a value on another net's lead reads as that net's as on its wire.
  std::vector<NetBox> leads;
};

// Gathers the marks of the page's top-level circuit (its node table
// selected).
BiasPlaceMarks GatherBiasPlaceMarks();
// The place label is written at: its own when it is clear of the page's
// texts drawn so far (DrawingState::pageTexts) and of the marks, else the
// nearest clear place beside its node's wires and pins or around its part;
// its own when none is clear (it is drawn on an opaque box and can still be
// read).
BiasLabel ClearBiasPlace(const BiasLabel& label, const BiasPlaceMarks& marks);
