// All objects of the current page at once.
#pragma once

#include "schematic/model/schematic_state.h"

// Calls visit(record) for every part, wire, junction dot, node label and text
// object of the current page, in that order: the kinds that carry the
// selected and disabled flags.
template <typename Visit>
void ForEachFlaggedObject(const SchematicDocument& doc, Visit visit) {
  auto each = [&](auto* record, int count) {
    for (int i = 0; record && i < count; ++i, record = record->next) visit(*record);
  };
  each(doc.gPartListHead, doc.gPartCount);
  each(doc.gWireListHead, doc.gWireCount);
  each(doc.gJunctionListHead, doc.gJunctionCount);
  each(doc.gLabelListHead, doc.gLabelCount);
  each(doc.gTextListHead, doc.gTextCount);
}

template <typename Visit>
void ForEachFlaggedObject(Visit visit) {
  ForEachFlaggedObject(Doc(), visit);
}

// Clears the selection and frees the current page's parts, wires, junction
// dots, labels and text objects and the pending part of the placement tool;
// select mode Object, placement box off. Graphics objects stay.
void FreeAllPageObjects();
