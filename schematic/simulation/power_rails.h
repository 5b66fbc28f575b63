// Power rails in the netlist. A power rail part names a supply node (its
// reference, e.g. VCC) and may give its voltage. Rails of the pages'
// top-level circuits are collected while the pages are written and become
// one voltage source per rail name after the last page, with the value of
// the first part of that name that carries one; rails inside subcircuit
// blocks are written in their block.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct PartRecord;
struct SchematicDocument;

struct PowerRailEntry {
  std::string name;   // the rail part's reference
  std::string value;  // as the user typed it; empty = none
  std::string node;   // name of the node on the rail part's first pin
};

void ClearPowerRailList();
// 0 for a part that is no power rail of a page's top-level circuit (the
// caller writes its statement), 1 when the rail was taken into the list.
int RecordPowerRail(SchematicDocument& document, const PartRecord* part);
// One source line per rail with a value, after a heading; the number
// written.
int WritePowerRailSources(std::FILE* netlist);
// 1 after the message when two top-level rail parts of one name (case
// ignored) give different voltages on any pages; else 0. Only the parts'
// values are compared.
int CheckPowerRailValues(SchematicDocument& document);
// The voltage text of a rail part: its DC value attribute when the part
// carries one, else its value.
std::string PowerRailVoltage(const PartRecord* part);
