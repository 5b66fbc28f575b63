// The part list: every listed part of the schematic with its reference,
// symbol, value and parameter texts, then the nets of each circuit. The net
// section is written while the node tables are built (BuildNodeTables in
// part-list mode calls WritePartListNodes for each circuit).
#pragma once

#include <cstdio>

struct PartRecord;
struct SchematicDocument;
struct SubcktRecord;

// Parts of the list: part symbols that are not independent sources (device
// letter, or without one the symbol name, starting with V or I), owned by
// circuit.
bool PartListed(const PartRecord* part, const SubcktRecord* circuit);
// The parts section of the current page: each circuit, the top-level circuit
// first, subcircuit blocks framed by their names. Adds the entries written
// to *count; false after a write error, which ends the section.
bool WritePartListCircuits(std::FILE* file, int* count);
// The part list open while File > Part List writes it (null otherwise): the
// node table build writes each circuit's nets into it.
void SetPartListFile(std::FILE* file);
// The current circuit's nets into the open part list: for every node from 0, its
// name and the (reference, pin) of each listed enabled part's pins on it.
// Nothing while no part list is open.
void WritePartListNodes(SchematicDocument& document);
