/*
 * Works out which pins are connected by merging wires and pins into groups, and finds pins that a
 * change has brought together. Wires become the first elements, and pins are added after them.
 * Contacts, shared points and shared names then join elements, and the group's root serves as the
 * net number. These numbers have meaning only within one result, so the comparison matches pins by
 * part and pin index, never by net number across the two lists.
 */
#include "schematic/simulation/pin_nets.h"

#include <strings.h>

#include <map>
#include <numeric>
#include <string>
#include <utility>

#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/wires.h"
#include "schematic/simulation/wire_contacts.h"
#include "schematic/simulation/wire_lookup.h"

namespace {

// Each element holds its parent's index, and a root is its own parent. Two elements are connected
// when their roots are equal.
class UnionFind {
 public:
  int Add() {
    parent_.push_back(static_cast<int>(parent_.size()));
    return parent_.back();
  }
  // Links each visited element to its grandparent, which shortens later searches. In the chain 3,
  // 2, 1, 0, Find(3) links 3 to 1, moves on to 1 and then reaches the root 0.
  int Find(int a) {
    while (parent_[a] != a) a = parent_[a] = parent_[parent_[a]];
    return a;
  }
  void Join(int a, int b) {
    a = Find(a), b = Find(b);
    if (a != b) parent_[b] = a;
  }

 private:
  std::vector<int> parent_;
};

struct Caseless {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

bool Connects(const PartRecord* part) {
  return part && !part->disabled && part->owner == Doc().gCurrentCircuit && part->symbol && part->pinNodes;
}

}  // namespace

std::vector<PinOnNet> CurrentCircuitPinNets() {
  const WireLookup lookup;
  const std::vector<WireRecord*>& wires = lookup.wires();
  UnionFind nets;
  // Wires must be added before any pin, so that a wire's element number equals its index in wires.
  for (std::size_t i = 0; i < wires.size(); ++i) nets.Add();
  const WireContacts contacts = FindWireContacts(lookup);
  for (std::size_t i = 0; i < wires.size(); ++i)
    for (int k = contacts.offsets[i]; k < contacts.offsets[i + 1]; ++k)
      nets.Join(static_cast<int>(i), contacts.adjacent[k]);

  // Names that join what carries them: labels, the ground, power rails.
  std::map<std::string, int, Caseless> named;
  // The first element with a name stands for it, and later ones join that element. The prefixes
  // keep the kinds apart: a label VCC does not by itself join a rail VCC.
  auto joinName = [&](const std::string& name, int element) {
    auto [it, added] = named.emplace(name, element);
    if (!added) nets.Join(it->second, element);
  };
  for (std::size_t i = 0; i < wires.size(); ++i)
    if (wires[i]->label) joinName(std::string("label ") + wires[i]->label->name, static_cast<int>(i));

  std::vector<PinOnNet> pins;
  std::vector<int> elements;
  std::map<std::pair<int, int>, int> pinPoints;
  PartRecord* part = Doc().gPartListHead;
  for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
    if (!Connects(part)) continue;
    for (int n = 0; n < part->symbol->pinCount; ++n) {
      PinGeometry g;
      // Leaving before either push keeps pins and elements in step, index for index.
      if (!GetPinGeometry(part, n, &g)) continue;
      const int element = nets.Add();
      pins.push_back(PinOnNet{part, n, 0});
      elements.push_back(element);
      lookup.ForEachAt(g.x, g.y, [&](int wire) { nets.Join(wire, element); });
      // Pins at exactly the same point are joined even where no wire passes.
      auto [at, added] = pinPoints.emplace(std::make_pair(g.x, g.y), element);
      if (!added) nets.Join(at->second, element);
      if (part->pinNodes[n].label) joinName(std::string("label ") + part->pinNodes[n].label->name, element);
      if (part->symbol->kind == kSymbolGround) joinName("ground", element);
      if (part->symbol->kind == kSymbolPower) joinName(std::string("rail ") + part->reference, element);
    }
  }
  // Roots are read only now, because any later join could still have changed them.
  for (std::size_t i = 0; i < pins.size(); ++i) pins[i].net = nets.Find(elements[i]);
  return pins;
}

bool FindJoinedPins(const std::vector<PinOnNet>& before, const std::vector<PinOnNet>& after, PinOnNet* first,
                    PinOnNet* second) {
  std::map<std::pair<const PartRecord*, int>, int> netBefore;
  for (const PinOnNet& p : before) netBefore[{p.part, p.pin}] = p.net;
  // For each net after the move, the first pin found on it and that pin's
  // net before.
  std::map<int, std::pair<const PinOnNet*, int>> firstOnNet;
  for (const PinOnNet& p : after) {
    auto was = netBefore.find({p.part, p.pin});
    // A pin with no net before cannot show a join, so it must not become the first pin of a net
    // either.
    if (was == netBefore.end()) continue;
    auto [it, added] = firstOnNet.emplace(p.net, std::make_pair(&p, was->second));
    // Comparing with the first pin is enough. If A was on net 1 and B on net 2, and both are now
    // on net 5, A is stored with 1 and B's 2 differs, so the pair is A and B.
    if (added || it->second.second == was->second) continue;
    *first = *it->second.first;
    *second = p;
    return true;
  }
  return false;
}
