#include "schematic/simulation/source_statement.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/source_options.h"
#include "schematic/simulation/netlist_output.h"
#include "schematic/simulation/netlist_templates.h"

namespace {

// A parameter line is written out once it reaches this length.
constexpr std::size_t kSourceLineLength = 96;
constexpr int kPwlNamedParameters = 5;
const char* const kPwlNames[kPwlNamedParameters] = {"TD", "TS", "TPER", "VOFF", "VS"};

// Slots in 64 bits: a slot plus a count word of a damaged file must not
// wrap around into the table.
struct Slots {
  const PartRecord* part;
  int Count() const { return part->attributeCount; }
  int Word(std::int64_t slot) const { return slot >= 0 && slot < Count() ? part->attributes[slot].code : 0; }
  double Value(std::int64_t slot) const { return slot >= 0 && slot < Count() ? part->attributes[slot].value : 0.0; }
  const char* Text(std::int64_t slot) const {
    if (slot < 0 || slot >= Count()) return nullptr;
    const char* t = part->attributes[slot].text;
    return t && *t ? t : nullptr;
  }
};

int NoiseParameterCount(int type) { return type == 1 || type == 5 ? 3 : 6; }

// The value the engine takes for a noise parameter left blank ("blank=default"
// in the noise dialog). The parameters are positional: a blank one before
// one that is given is written as its default, or the given one would take
// its place. The high frequency limit, last of every type, is never before
// another one.
const char* NoiseParameterDefault(int type, int index) {
  switch (type) {
    case 2: return index == 2 ? "1" : "0";                // PINK: the frequency exponent is 1
    case 3: return index == 1 ? "27" : "0";               // THERMAL: the temperature is 27 degrees
    case 4: return index == 2 || index == 3 ? "1" : "0";  // FLICKER: both exponents are 1
    default: return "0";                                  // WHITE, SHOT: density or current, low limit
  }
}

}  // namespace

int WriteSourceStatement(SchematicDocument& doc, std::FILE* netlist, const PartRecord* part) {
  if (!part || !part->attributes || part->attributeCount < kMinPartAttributes) return 0;
  int sourceKind = IndependentSourceKind(part);
  if (sourceKind == 0) return 0;
  const Slots s{part};
  if (s.Word(6) != 0) return 0;  // the user typed the part's texts: its template writes it

  std::string name = part->reference;
  const char* symbolName = part->symbol ? part->symbol->name : "";
  if (sourceKind == 1 && (std::string(symbolName) == "VAMM" || std::string(symbolName) == "VAMMH") &&
      std::toupper(static_cast<unsigned char>(name.empty() ? '\0' : name[0])) != 'V')
    name = "VA_" + name;
  std::string line = NetFormat("%s %s %s ", name.c_str(), PartPinNodeName(doc, part, 1).c_str(),
                               PartPinNodeName(doc, part, 2).c_str());
  if (s.Word(0) > 0 && s.Text(1)) line += NetFormat("%s ", s.Text(1));
  if (s.Word(2) > 0) {
    line += s.Text(3) ? NetFormat("AC %s ", s.Text(3)) : NetFormat("AC %G ", s.Value(3));
    if (s.Text(4))
      line += NetFormat("%s ", s.Text(4));
    else if (s.Value(4) != 0.0)
      line += NetFormat("%G ", s.Value(4));
  }
  int noiseType = s.Word(11);
  if (sourceKind == 2 && s.Word(10) > 0 && noiseType >= 1 && noiseType <= 5) {
    line += NetFormat("NOISE %s ", SourceNoiseWord(noiseType));
    int last = -1;  // the last parameter given
    for (int i = 0; i < NoiseParameterCount(noiseType); ++i)
      if (s.Text(12 + i)) last = i;
    for (int i = 0; i <= last; ++i)
      line += NetFormat("%s ", s.Text(12 + i) ? s.Text(12 + i) : NoiseParameterDefault(noiseType, i));
  }

  int kind = s.Word(5);
  if (kind >= 1 && kind <= 9) {
    line += NetFormat("%s ", SourceFunctionWord(kind));
    int block = s.Word(9);
    if (block == 0) block = FindSourceFunctionBlock(part);
    if (block <= 0 || block >= s.Count() || s.Word(block) != kind) {
      NetPuts(netlist, line);
      NetPrintf(netlist, "\n*NETLIST ERROR: source part %s\n\n", part->reference);
      return 1;
    }
    int first = block + 3;
    int n = s.Word(block + 2);
    if (n < 0) n = 0;
    if (kind == kSourceFile) {
      if (s.Text(first)) line += NetFormat("\"%s\" ", s.Text(first));
    } else if (kind == kSourcePwl) {
      for (int i = 0; i < n && i < kPwlNamedParameters; ++i)
        if (s.Text(first + i)) line += NetFormat("%s=%s ", kPwlNames[i], s.Text(first + i));
      NetPrintf(netlist, "%s\n", line.c_str());
      line.clear();
      const std::int64_t countSlot = static_cast<std::int64_t>(first) + n;
      int points = s.Word(countSlot);
      for (int i = 1; i <= points && countSlot + i < s.Count(); ++i)
        if (s.Text(countSlot + i)) NetPrintf(netlist, "+ %s\n", s.Text(countSlot + i));
    } else {
      int last = -1;  // the last parameter present
      for (int i = 0; i < n && first + i < s.Count(); ++i)
        if (s.Text(first + i)) last = i;
      for (int i = 0; i <= last; ++i) {
        line += s.Text(first + i) ? NetFormat("%s ", s.Text(first + i)) : std::string("0 ");
        if (line.size() >= kSourceLineLength) {
          NetPrintf(netlist, "%s\n", line.c_str());
          line = i < last ? "+ " : "";
        }
      }
    }
  }
  if (!line.empty()) NetPrintf(netlist, "%s\n", line.c_str());
  return 1;
}
int WriteSourceStatement(std::FILE* netlist, const PartRecord* part) {
  return WriteSourceStatement(Doc(), netlist, part);
}
