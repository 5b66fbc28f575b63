#include "schematic/simulation/xref_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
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

// The map being written, and the path it goes to. It is gathered in memory
// and goes to the disk with the netlist, as one set: a map never stands
// beside the netlist of another compile.
struct MapReplacement {
  std::string path;
  char* buffer = nullptr;
  std::size_t size = 0;
  bool open = false;
  bool closed = false;  // whole, waiting for the netlist
};
MapReplacement gMap;

void DropMap() {
  if (gMap.open && Doc().gMapFile) std::fclose(Doc().gMapFile);
  if (gMap.open) Doc().gMapFile = nullptr;
  std::free(gMap.buffer);
  gMap = {};
}

// The wire count and the part pins of every node of the working table,
// gathered in one pass over the wires and one over the parts.
struct NodeMembers {
  std::vector<int> wires;
  std::vector<std::vector<std::pair<const PartRecord*, int>>> pins;
};

NodeMembers GatherNodeMembers() {
  const int count = Doc().gNodeCount;
  NodeMembers members;
  members.wires.assign(static_cast<std::size_t>(count), 0);
  members.pins.resize(static_cast<std::size_t>(count));
  const WireRecord* w = Doc().gWireListHead;
  for (int i = 0; w && i < Doc().gWireCount; ++i, w = w->next)
    if (!w->disabled && w->owner == Doc().gCurrentCircuit && w->node >= 0 && w->node < count) ++members.wires[w->node];
  const PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (part->disabled || part->owner != Doc().gCurrentCircuit || !part->symbol || part->symbol->kind != kSymbolPart ||
        !part->pinNodes)
      continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      const int node = part->pinNodes[n].node;
      if (node >= 0 && node < count) members.pins[node].emplace_back(part, n);
    }
  }
  return members;
}

void WritePinList(const std::vector<std::pair<const PartRecord*, int>>& pins) {
  std::string line;
  for (const auto& [part, n] : pins) {
    if (line.size() > kPinLineBreak) {
      std::fprintf(Doc().gMapFile, "%s\n", line.c_str());
      line.assign(kPinColumn, ' ');
    }
    char group[48];
    std::snprintf(group, sizeof group, "%s(%d),", part->reference, n + 1);
    line += group;
  }
  if (line.size() > 1) {
    line.pop_back();
    std::fprintf(Doc().gMapFile, "%s\n", line.c_str());
  }
}

}  // namespace

std::string MapPathOf(const std::string& netlistPath) {
  char path[kMaxPath];
  std::snprintf(path, sizeof path, "%s", netlistPath.c_str());
  ChangeFileExtension(path, ".MAP", sizeof path);
  return path;
}

int OpenMapFile(const std::string& netlistPath) {
  // A map a compile left open is no map: it is dropped, not put in place.
  DropMap();
  Doc().gMapFile = nullptr;
  const std::string path = MapPathOf(netlistPath);
  // A map that cannot be written is reported before any work is done.
  if (qv::FileReplacement probe(path, qv::WriteSafety::Replaced); !probe.open()) {
    ErrorBox(0, "Cannot open netlist map file %s\n\n%s", path.c_str(), probe.FailureText().c_str());
    return 0;
  }
  gMap.path = path;
  Doc().gMapFile = open_memstream(&gMap.buffer, &gMap.size);
  if (!Doc().gMapFile) {
    gMap = {};
    ErrorBox(0, "Cannot open netlist map file %s", path.c_str());
    return 0;
  }
  gMap.open = true;
  char version[16];
  GetProgramVersion(version);
  std::fprintf(Doc().gMapFile, "QUORVANE SCHEMATIC EDITOR %s  NETLIST CROSS REFERENCE MAP\n\n", version);
  return 1;
}

int CloseMapFile() {
  if (!gMap.open) return 1;
  std::FILE* stream = Doc().gMapFile;
  Doc().gMapFile = nullptr;
  gMap.open = false;
  const bool good = stream && std::fflush(stream) == 0 && !std::ferror(stream);
  if (stream) std::fclose(stream);
  if (good) {
    gMap.closed = true;
    return 1;
  }
  const std::string path = gMap.path;
  DropMap();
  ErrorBox(0, "Error writing netlist map file %s", path.c_str());
  return 0;
}

bool TakeClosedMap(std::string* path, std::string* text) {
  const bool closed = gMap.closed;
  if (closed) {
    *path = gMap.path;
    text->assign(gMap.buffer ? gMap.buffer : "", gMap.size);
  }
  if (!gMap.open) DropMap();
  return closed;
}

void WriteXrefPageHeading(int pageIndex) {
  if (Doc().gMapFile && pageIndex > 0) std::fprintf(Doc().gMapFile, "PAGE %d:\n\n", pageIndex + 1);
}

void WriteXrefNodeTable() {
  if (!Doc().gMapFile || !Doc().gNodeTable) return;
  std::fputs(" NODE  NAME         WIRES   PART PINS\n\n", Doc().gMapFile);
  const NodeMembers members = GatherNodeMembers();
  for (int n = 0; n < Doc().gNodeCount; ++n) {
    std::fprintf(Doc().gMapFile, "%5d  %-12s ", n, Doc().gNodeTable[n].name);
    std::fprintf(Doc().gMapFile, "%5d   ", members.wires[n]);
    WritePinList(members.pins[n]);
    std::fputs("\n", Doc().gMapFile);
  }
  std::fputs("\n", Doc().gMapFile);
}
