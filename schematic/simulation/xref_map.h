// The netlist cross-reference map <title>.MAP: for every page and circuit,
// the connectivity problems found while the node tables were built, then
// the node table itself. The checks write their lines into gMapFile
// (schematic_state.h) as they find them; every writer does nothing while it
// is null.
#pragma once

#include <memory>
#include <string>

#include "common/atomic_file.h"

struct SchematicDocument;

// The map of a netlist: its path with the extension .MAP.
std::string MapPathOf(const std::string& netlistPath);
// Opens the map beside the netlist and writes the header. When it cannot be
// created the error box names it and the compile goes on without a map (0).
int OpenMapFile(const std::string& netlistPath);
int OpenMapFile(SchematicDocument& document, const std::string& netlistPath);
// Ends the map: a whole one waits for the netlist, which puts both in place
// (CloseNetlistFile). A map that could not be written whole is reported and
// leaves the old one as it was (0).
int CloseMapFile();
int CloseMapFile(SchematicDocument& document);
// The map of the compile could not be written whole (CloseMapFile said
// so): its netlist is not put in place either, so that the old map never
// stands beside a new netlist.
bool MapWriteFailed();
// A map CloseMapFile ended whole: its path, and the temporary file beside
// it that holds its text (a big schematic's map runs to tens of megabytes,
// which is not held in memory beside the netlist).
struct ClosedMap {
  std::string path;
  std::unique_ptr<qv::FileReplacement> file;
};
// The map CloseMapFile ended whole, taken for the netlist's set. false when
// there is none; a map still open is left alone.
bool TakeClosedMap(ClosedMap* map);
// "PAGE %d:" before the circuits of every page but the first (index from 0).
void WriteXrefPageHeading(int pageIndex);
void WriteXrefPageHeading(SchematicDocument& document, int pageIndex);
// The current circuit's node table: number, name, wire count and part pins
// of every node.
void WriteXrefNodeTable();
void WriteXrefNodeTable(SchematicDocument& document);
