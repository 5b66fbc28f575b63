// Which wires of the current circuit connect, found through the wire lookup
// instead of by trying every pair: wires of one line whose spans meet, a
// wire's end on a wire across it, wires crossing at a junction dot, and
// wires carrying the same label. These are the pairs ClassifyWirePair does
// not call apart, together with the label rule. Between wires drawn the way
// the editor leaves them this goes both ways; a wire of a damaged file may
// find another that does not find it.
#pragma once

#include <vector>

struct SchematicDocument;

class WireLookup;

// The wires each wire finds it connects to, by index into the lookup's
// wires: those of wire i are adjacent[offsets[i]] up to
// adjacent[offsets[i + 1]] (a wire may be listed more than once). Wires
// that carry one label are each linked to the first of them in list order.
struct WireContacts {
  std::vector<int> offsets;
  std::vector<int> adjacent;
};

WireContacts FindWireContacts(const WireLookup& lookup);
WireContacts FindWireContacts(SchematicDocument& document, const WireLookup& lookup);
