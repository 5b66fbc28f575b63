#include "schematic/simulation/xref_map.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_set.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/part_records.h"
#include "schematic/model/program_version.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/node_table.h"

namespace {

// A pin list line longer than this is written out before the next pin is
// added; continuation lines start under the PART PINS column.
constexpr std::size_t kPinLineBreak = 45;
constexpr int kPinColumn = 28;

// The map being written, and the path it goes to. It is written into a
// temporary file beside its own and goes in place with the netlist, as one
// set: a map never stands beside the netlist of another compile.
struct MapReplacement {
  std::string path;
  std::unique_ptr<qv::FileReplacement> file;
  std::unique_ptr<qv::ReplacementStream> out;
  bool open = false;
  bool closed = false;  // whole, waiting for the netlist
  bool failed = false;  // a write failed: the netlist is not put in place without it
  // The document whose map stream this is, while it is open.
  SchematicDocument* document = nullptr;
};
MapReplacement gMap;

void DropMap() {
  if (gMap.open && gMap.document) gMap.document->gMapFile = nullptr;
  gMap = {};
}

// A part pin of a node: where its part's reference was copied to (ended
// by a NUL; a reference holds at most 31 characters, so the copies of any
// schematic's parts stay far below 4 GB) and the pin's index.
struct NodePin {
  std::uint32_t reference = 0;
  std::int32_t pin = 0;
};

// The wire count and the part pins of every node of the working table,
// gathered in one pass over the wires and two over the parts. The parts'
// references are copied in the second, in the order the parts lie in
// memory: the pins are listed node by node, which would visit the parts
// all over the memory again. The pins of node n are pins[first[n]] to
// pins[first[n + 1]], in the order of the parts: one list for all nodes,
// not a list of its own for each.
struct NodeMembers {
  std::vector<int> wires;
  std::vector<std::uint32_t> first;
  std::vector<NodePin> pins;
  std::string references;
};

bool ListsPins(SchematicDocument& doc, const PartRecord* part) {
  return !part->disabled && part->owner == doc.gCurrentCircuit && part->symbol && part->symbol->kind == kSymbolPart &&
         part->pinNodes;
}

NodeMembers GatherNodeMembers(SchematicDocument& doc) {
  const int count = doc.gNodeCount;
  NodeMembers members;
  members.wires.assign(static_cast<std::size_t>(count), 0);
  members.first.assign(static_cast<std::size_t>(count) + 1, 0);
  const WireRecord* w = doc.gWireListHead;
  for (int i = 0; w && i < doc.gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == doc.gCurrentCircuit && w->node >= 0 && w->node < count) ++members.wires[w->node];
  std::size_t referenceBytes = 0;
  const PartRecord* part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (!ListsPins(doc, part)) continue;
    bool listed = false;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      const int node = part->pinNodes[n].node;
      if (node < 0 || node >= count) continue;
      ++members.first[static_cast<std::size_t>(node) + 1];
      listed = true;
    }
    if (listed) referenceBytes += strnlen(part->reference, sizeof part->reference) + 1;
  }
  for (int n = 0; n < count; ++n) members.first[n + 1] += members.first[n];
  members.pins.resize(members.first[count]);
  members.references.reserve(referenceBytes);
  std::vector<std::uint32_t> next(members.first.begin(), members.first.end() - 1);
  part = doc.gPartListHead;
  for (int i = 0; part && i < doc.gPartCount; ++i, part = part->next) {
    if (!ListsPins(doc, part)) continue;
    const auto at = static_cast<std::uint32_t>(members.references.size());
    bool copied = false;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      const int node = part->pinNodes[n].node;
      if (node < 0 || node >= count) continue;
      if (!copied) {
        members.references.append(part->reference, strnlen(part->reference, sizeof part->reference));
        members.references += '\0';
        copied = true;
      }
      members.pins[next[node]++] = {at, n};
    }
  }
  return members;
}

// Appends v as printf's "%5d" writes it.
void AppendNumber(std::string* out, int v, std::size_t width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) out->append(width - length, ' ');
  out->append(digits, length);
}

// The line is built in the caller's scratch text, kept from node to node so
// that its room is had once, not for every node.
void WritePinList(const NodeMembers& members, int node, std::string* out, std::string* scratch) {
  std::string& line = *scratch;
  line.clear();
  for (std::uint32_t k = members.first[node]; k < members.first[node + 1]; ++k) {
    const NodePin& p = members.pins[k];
    if (line.size() > kPinLineBreak) {
      *out += line;
      *out += '\n';
      line.assign(kPinColumn, ' ');
    }
    line += members.references.c_str() + p.reference;
    line += '(';
    AppendNumber(&line, p.pin + 1, 0);
    line += "),";
  }
  if (line.size() > 1) {
    line.pop_back();
    *out += line;
    *out += '\n';
  }
}

}  // namespace

std::string MapPathOf(const std::string& netlistPath) {
  char path[kMaxPath];
  std::snprintf(path, sizeof path, "%s", netlistPath.c_str());
  ChangeFileExtension(path, ".MAP", sizeof path);
  return path;
}

int OpenMapFile(SchematicDocument& doc, const std::string& netlistPath) {
  // A map a compile left open is no map: it is dropped, not put in place.
  DropMap();
  doc.gMapFile = nullptr;
  const std::string path = MapPathOf(netlistPath);
  // A map that cannot be written is reported before any work is done.
  auto file = std::make_unique<qv::FileReplacement>(path);
  if (!file->open()) {
    ErrorBox(0, "Cannot open netlist map file %s\n\n%s", path.c_str(), file->FailureText().c_str());
    return 0;
  }
  gMap.path = path;
  gMap.file = std::move(file);
  gMap.out = std::make_unique<qv::ReplacementStream>(*gMap.file);
  doc.gMapFile = gMap.out->stream();
  if (!doc.gMapFile) {
    gMap = {};
    ErrorBox(0, "Cannot open netlist map file %s", path.c_str());
    return 0;
  }
  gMap.open = true;
  gMap.document = &doc;
  char version[16];
  GetProgramVersion(version);
  std::fprintf(doc.gMapFile, "QUORVANE SCHEMATIC EDITOR %s  NETLIST CROSS REFERENCE MAP\n\n", version);
  return 1;
}
int OpenMapFile(const std::string& netlistPath) { return OpenMapFile(Doc(), netlistPath); }

int CloseMapFile(SchematicDocument& doc) {
  if (!gMap.open) return 1;
  doc.gMapFile = nullptr;
  gMap.open = false;
  const bool good = gMap.out->Close();
  const int error = gMap.out->error();
  gMap.out.reset();
  if (good) {
    gMap.closed = true;
    return 1;
  }
  const std::string path = gMap.path;
  DropMap();
  gMap.failed = true;
  ErrorBox(0, "%s", qv::WithWriteFailureReason("Error writing netlist map file " + path, qv::WriteFailureReason(error)).c_str());
  return 0;
}
int CloseMapFile() { return CloseMapFile(Doc()); }

bool MapWriteFailed() { return gMap.failed; }

bool TakeClosedMap(ClosedMap* map) {
  const bool closed = gMap.closed;
  if (closed) {
    map->path = gMap.path;
    map->file = std::move(gMap.file);
  }
  if (!gMap.open) DropMap();
  return closed;
}

void WriteXrefPageHeading(SchematicDocument& doc, int pageIndex) {
  if (doc.gMapFile && pageIndex > 0) std::fprintf(doc.gMapFile, "PAGE %d:\n\n", pageIndex + 1);
}
void WriteXrefPageHeading(int pageIndex) { WriteXrefPageHeading(Doc(), pageIndex); }

void WriteXrefNodeTable(SchematicDocument& doc) {
  if (!doc.gMapFile || !doc.gNodeTable) return;
  std::fputs(" NODE  NAME         WIRES   PART PINS\n\n", doc.gMapFile);
  const NodeMembers members = GatherNodeMembers(doc);
  // Each node's lines are made as "%5d  %-12s %5d   " and the pin list
  // would print them, and written at once.
  std::string text;
  std::string line;
  for (int n = 0; n < doc.gNodeCount; ++n) {
    text.clear();
    AppendNumber(&text, n, 5);
    text += "  ";
    const char* name = doc.gNodeTable[n].name;
    const std::size_t length = std::strlen(name);
    text.append(name, length);
    if (length < 12) text.append(12 - length, ' ');
    text += ' ';
    AppendNumber(&text, members.wires[n], 5);
    text += "   ";
    WritePinList(members, n, &text, &line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), doc.gMapFile);
  }
  std::fputs("\n", doc.gMapFile);
}
void WriteXrefNodeTable() { WriteXrefNodeTable(Doc()); }
