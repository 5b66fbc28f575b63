/*
 * Writes a schematic's parts and nets as plain text into an open file. The parts pass walks the
 * subcircuit list and, for each circuit, scans the page's part list for the parts it owns. The
 * nets pass covers the current circuit alone and reads the node numbers already stored with the
 * pins. Both choose parts by the same test, but the nets pass also leaves out disabled parts. It
 * takes its file from a file-level pointer, which must be set before the pass and cleared before
 * that file closes.
 */
#include "schematic/simulation/part_list.h"

#include <cstring>
#include <string>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "schematic/simulation/node_table.h"

namespace {

std::FILE* gPartListFile = nullptr;

// Reads at most size characters, so a text that fills its array with no terminating null stays
// within bounds.
std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// The entries of one circuit, disabled parts included: the layout tools want
// every placed component. false after a write error.
bool WritePartListParts(std::FILE* file, const SubcktRecord* circuit, int* count) {
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!PartListed(part, circuit)) continue;
    std::fputs("[\n", file);
    std::fprintf(file, "%s\n", Field(part->reference, sizeof part->reference).c_str());
    std::fprintf(file, "%s\n", Field(part->symbol->name, sizeof part->symbol->name).c_str());
    std::fprintf(file, "%s\n", Field(part->value, sizeof part->value).c_str());
    // A null parameter text still gives a blank line, so every entry has the same number of lines.
    for (const char* line : part->paramLines) std::fprintf(file, "%s\n", line ? line : "");
    // The stream's error flag stays set, so this one test also catches a failure in the lines
    // above. The part is counted only after it.
    if (std::fputs("]\n", file) < 0 || std::ferror(file)) return false;
    ++*count;
  }
  return true;
}

}  // namespace

bool PartListed(const PartRecord* part, const SubcktRecord* circuit) {
  return part->owner == circuit && part->symbol && part->symbol->kind == kSymbolPart && !PartPrefixMatches(part, "V") &&
         !PartPrefixMatches(part, "I");
}

bool WritePartListCircuits(std::FILE* file, int* count) {
  SubcktRecord* top = Doc().gSubcktListHead;
  for (SubcktRecord* c = top; c; c = c->next) {
    const std::string name = Field(c->name, sizeof c->name);
    // The head of the list is the top-level circuit, which gets no frame.
    if (c != top) std::fprintf(file, "\n*Subcircuit: %s\n", name.c_str());
    if (!WritePartListParts(file, c, count)) return false;
    if (c != top) std::fprintf(file, "\n*End subcircuit: %s\n", name.c_str());
  }
  return !std::ferror(file);
}

void SetPartListFile(std::FILE* file) { gPartListFile = file; }

void WritePartListNodes(SchematicDocument& doc) {
  std::FILE* file = gPartListFile;
  if (!file || !doc.gNodeTable) return;
  const SubcktRecord* circuit = doc.gCurrentCircuit;
  const bool block = circuit != doc.gSubcktListHead;
  if (block) std::fprintf(file, "\n*Subcircuit: %s\n", Field(circuit->name, sizeof circuit->name).c_str());
  for (int n = 0; n < doc.gNodeCount; ++n) {
    // Node 0 is written as "0", whatever name the table holds for it.
    std::fprintf(file, "(\n%s\n", n == 0 ? "0" : doc.gNodeTable[n].name);
    const PartRecord* part = doc.gPartListHead;
    for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
      if (part->disabled || !PartListed(part, circuit) || !part->pinNodes) continue;
      // Pins count from 0 in memory and from 1 in the file: pin index 0 of R1 becomes "R1,1". A
      // part with two pins on this node gives two lines.
      for (int pin = 0; pin < part->symbol->pinCount; ++pin)
        if (part->pinNodes[pin].node == n)
          std::fprintf(file, "%s,%d\n", Field(part->reference, sizeof part->reference).c_str(), pin + 1);
    }
    std::fputs(")\n", file);
  }
  if (block) std::fprintf(file, "\n*End subcircuit: %s\n", Field(circuit->name, sizeof circuit->name).c_str());
}
