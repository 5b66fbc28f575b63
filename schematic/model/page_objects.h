// All objects of the current page at once.
#pragma once

#include "schematic/model/schematic_state.h"

// Calls visit(record) for every part, wire, junction dot, node label and text
// object of the current page, in that order: the kinds that carry the
// selected and disabled flags.
template <typename Visit>
void ForEachFlaggedObject(Visit visit) {
  auto each = [&](auto* record, int count) {
    for (int i = 0; record && i < count; ++i, record = record->next) visit(*record);
  };
  each(Doc().gPartListHead, Doc().gPartCount);
  each(Doc().gWireListHead, Doc().gWireCount);
  each(Doc().gJunctionListHead, Doc().gJunctionCount);
  each(Doc().gLabelListHead, Doc().gLabelCount);
  each(Doc().gTextListHead, Doc().gTextCount);
}

// Clears the selection and frees the current page's parts, wires, junction
// dots, labels and text objects and the pending part of the placement tool;
// select mode Object, placement box off. Graphics objects stay.
void FreeAllPageObjects();
