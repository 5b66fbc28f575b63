// The compiler's node numbering and map node table done by scanning the
// lists, for comparing the indexed ones against on random pages.
#pragma once

namespace reference {

// AssignWireNodes of wire_nodes.h, scanning every wire for every wire.
int AssignWireNodes();
// WriteXrefNodeTable of xref_map.h, scanning wires and pins for every node.
void WriteXrefNodeTable();

}  // namespace reference
