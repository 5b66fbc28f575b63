// Netlist writers under test: the object fixture's page, a working node
// table with names the test gives, parts whose pins sit on those nodes, and
// an in-memory netlist stream.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "schematic/model/schematic_state.h"
#include "schematic/simulation/node_table.h"
#include "tests/schematic/object_fixture.h"

class NetlistFixture : public ObjectFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The working node table: entry i named names[i].
  void SetNodes(std::initializer_list<const char*> names);
  // A part of a new symbol with pins pins on the nodes given by index.
  PartRecord* AddNodePart(const char* symbolName, const char* reference, const std::vector<int>& nodes,
                          int kind = kSymbolPart);
  static void SetTemplate(PartRecord* part, const char* text);
  // Parameter texts 1, 2, ... (null: none).
  static void SetParameters(PartRecord* part, const std::vector<const char*>& texts);

  // gNetlistFile as an in-memory stream; NetlistText flushes and returns
  // what was written so far.
  void OpenMemoryNetlist();
  std::string NetlistText();

  // The texts of the boxes shown so far.
  std::vector<std::string> Boxes();

 private:
  std::vector<NodeRecord> nodes_;
  char* netlistBuffer_ = nullptr;
  std::size_t netlistSize_ = 0;
};
