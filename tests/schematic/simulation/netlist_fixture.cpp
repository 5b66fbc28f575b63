/*
 * Builds the small pages that netlist writers are tested on and hands back the text they wrote.
 * SetNodes lends the document a node table held by the fixture, AddNodePart puts the pins of new
 * parts on indices of that table, and OpenMemoryNetlist points gNetlistFile at a memory buffer
 * that NetlistText reads. TearDown takes these loans back before the base fixture cleans up.
 */
#include "tests/schematic/simulation/netlist_fixture.h"

#include <cstdlib>
#include <cstring>

#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

void NetlistFixture::SetUp() { ObjectFixture::SetUp(); }

void NetlistFixture::TearDown() {
  if (Doc().gNetlistFile) std::fclose(Doc().gNetlistFile);
  Doc().gNetlistFile = nullptr;
  // The stream still writes to this buffer while it closes, so the buffer is freed after fclose.
  std::free(netlistBuffer_);
  netlistBuffer_ = nullptr;
  Doc().gNodeTable = nullptr;
  Doc().gNodeCount = Doc().gNodeCapacity = 0;
  ObjectFixture::TearDown();
}

void NetlistFixture::SetNodes(std::initializer_list<const char*> names) {
  nodes_.assign(names.size(), NodeRecord{});
  int i = 0;
  for (const char* name : names) std::snprintf(nodes_[i++].name, sizeof nodes_[0].name, "%s", name);
  // The document borrows the vector's storage, so pointers into the table do not outlast the next
  // SetNodes call.
  Doc().gNodeTable = nodes_.data();
  Doc().gNodeCount = Doc().gNodeCapacity = static_cast<int>(nodes_.size());
}

PartRecord* NetlistFixture::AddNodePart(const char* symbolName, const char* reference, const std::vector<int>& nodes,
                                        int kind) {
  SymbolRecord* s = MakeSymbol(symbolName, kind, nullptr);
  s->pinCount = static_cast<int>(nodes.size());
  // calloc may return null for a size of zero, so a part without pins still gets one record.
  s->pins = static_cast<PinRecord*>(std::calloc(nodes.size() ? nodes.size() : 1, sizeof(PinRecord)));
  for (int i = 0; i < s->pinCount; ++i) s->pins[i] = PinRecord{2, -16, 8 * i, -8, -1, 0, {}, {0, 0}};
  PartRecord* p = AddPart(s, reference);
  int i = 0;
  for (int node : nodes) p->pinNodes[i++].node = node;
  return p;
}

void NetlistFixture::SetTemplate(PartRecord* part, const char* text) {
  MemFree(part->netlistTemplate);
  part->netlistTemplate = text ? DuplicateString(text) : nullptr;
}

void NetlistFixture::SetParameters(PartRecord* part, const std::vector<const char*>& texts) {
  int i = 0;
  for (const char* t : texts) {
    MemFree(part->paramLines[i]);
    part->paramLines[i++] = t ? DuplicateString(t) : nullptr;
  }
}

void NetlistFixture::OpenMemoryNetlist() {
  if (Doc().gNetlistFile) std::fclose(Doc().gNetlistFile);
  std::free(netlistBuffer_);
  netlistBuffer_ = nullptr;
  Doc().gNetlistFile = open_memstream(&netlistBuffer_, &netlistSize_);
}

std::string NetlistFixture::NetlistText() {
  if (!Doc().gNetlistFile) return {};
  // A memory stream brings netlistBuffer_ and netlistSize_ up to date on a flush or close, so they
  // are read after one.
  std::fflush(Doc().gNetlistFile);
  return std::string(netlistBuffer_, netlistSize_);
}

std::vector<std::string> NetlistFixture::Boxes() {
  std::vector<std::string> out;
  for (const auto& box : messages_->Shown()) out.push_back(box.text);
  return out;
}
