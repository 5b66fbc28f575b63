/*
 * Collects the top-level power rails by name, turns them into voltage sources, and checks that
 * parts sharing a name agree on their voltage. The collected list lives between calls: it must be
 * cleared before a new netlist, filled part by part, and written out after the last part is
 * recorded. The value check does not use that list. It makes its own walks over the pages and
 * works with parsed numbers.
 */
#include "schematic/simulation/power_rails.h"

#include <strings.h>

#include <cstring>

#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"
#include "schematic/simulation/netlist_output.h"
#include "schematic/simulation/netlist_templates.h"

namespace {

// The value check keeps this many rail names.
constexpr int kRailValueTable = 32;

std::vector<PowerRailEntry> gRails;

struct RailValueEntry {
  std::string name;
  double value = 0;
  int count = 0;
};

bool IsTopLevelRail(SchematicDocument& doc, const PartRecord* part) {
  return part->symbol && part->symbol->kind == kSymbolPower && !part->disabled && part->owner == doc.gSubcktListHead;
}

// Returns false for an empty text as well as for one that does not parse, so such values take no
// part in the comparison.
bool ParseVoltage(const char* text, double* value) {
  char copy[sizeof(PartRecord::value)];
  std::snprintf(copy, sizeof copy, "%s", text);
  return copy[0] != '\0' && ParseSpiceNumber(copy, value, true) >= 0;
}

// Every top-level rail part of every page, in page and list order.
template <typename Visit>
void VisitRailParts(SchematicDocument& doc, Visit visit) {
  // One flag ends both loops: the parts of the page and then the walk over the pages.
  bool stop = false;
  VisitAllPages(doc, [&](int) {
    const PartRecord* part = doc.gPartListHead;
    for (int i = 0; part && i < doc.gPartCount && !stop; ++i, part = part->next)
      if (IsTopLevelRail(doc, part)) stop = visit(part);
    return stop ? kPageVisitStop : kPageVisitKeep;
  });
}

}  // namespace

void ClearPowerRailList() { gRails.clear(); }

// The attribute is used only if the first attribute has a positive code and the second has a text
// that is not empty.
std::string PowerRailVoltage(const PartRecord* part) {
  if (part->attributes && part->attributeCount > 1 && part->attributes[0].code > 0 && part->attributes[1].text &&
      part->attributes[1].text[0])
    return part->attributes[1].text;
  return std::string(part->value, strnlen(part->value, sizeof part->value));
}

int RecordPowerRail(SchematicDocument& doc, const PartRecord* part) {
  if (!part || !IsTopLevelRail(doc, part)) return 0;
  for (PowerRailEntry& rail : gRails) {
    if (strcasecmp(rail.name.c_str(), part->reference) != 0) continue;
    // A later part can supply the missing value, but the entry keeps the node of the first part.
    if (rail.value.empty()) rail.value = PowerRailVoltage(part);
    return 1;
  }
  // The entry holds its own copies of the texts, so nothing is read from the part once its page is
  // left.
  gRails.push_back({part->reference, std::string(part->value, strnlen(part->value, sizeof part->value)),
                    PartPinNodeName(doc, part, 1)});
  return 1;
}

int WritePowerRailSources(std::FILE* netlist) {
  int written = 0;
  for (const PowerRailEntry& rail : gRails) {
    if (rail.value.empty()) continue;
    // The heading waits for the first rail with a value, so a list without values writes nothing.
    if (written == 0) NetPuts(netlist, "\n* Power rail voltage sources\n");
    std::string line = NetFormat("%s %s 0 %s", rail.name.c_str(), rail.node.c_str(), rail.value.c_str());
    // A SPICE voltage source must start with V. A rail VCC keeps its name, while a rail POS
    // becomes VPOS.
    if (line[0] == 'V' || line[0] == 'v')
      NetPrintf(netlist, "%s\n", line.c_str());
    else
      NetPrintf(netlist, "V%s\n", line.c_str());
    ++written;
  }
  return written;
}

int CheckPowerRailValues(SchematicDocument& doc) {
  std::vector<RailValueEntry> table;
  VisitRailParts(doc, [&](const PartRecord* part) {
    for (RailValueEntry& entry : table) {
      if (strcasecmp(entry.name.c_str(), part->reference) != 0) continue;
      if (part->value[0]) ++entry.count;
      return false;
    }
    double value = 0;
    // The first value that parses becomes the reference for its name. Later parts only raise the
    // count, and only if their value is not blank.
    if (ParseVoltage(part->value, &value)) table.push_back({part->reference, value, 1});
    // Stops the first walk once the table is full; names found after that are not compared.
    return static_cast<int>(table.size()) >= kRailValueTable;
  });
  for (const RailValueEntry& entry : table) {
    if (entry.count <= 1) continue;
    bool differs = false;
    VisitRailParts(doc, [&](const PartRecord* part) {
      double value = 0;
      differs = strcasecmp(entry.name.c_str(), part->reference) == 0 && ParseVoltage(part->value, &value) &&
                value != entry.value;
      // Stopping at the first difference matters, since the next part would overwrite the flag.
      // With VCC at 5 and then 12, the reference is 5, the first part matches and the second ends
      // the walk.
      return differs;
    });
    if (differs) {
      InfoBox("Multiple voltage values not allowed for power rail %s", entry.name.c_str());
      return 1;
    }
  }
  return 0;
}
