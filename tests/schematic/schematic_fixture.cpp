/*
 * Gives each test one top-level circuit, held as a member of the fixture, and keeps a list of the
 * symbols made so that tear-down can free them. Parts go before symbols because they refer to
 * them.
 */
#include "tests/schematic/schematic_fixture.h"

#include <cstdio>
#include <cstring>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_state.h"

void SchematicFixture::SetUp() {
  std::memset(&topLevel_, 0, sizeof topLevel_);
  topLevel_.firstNode = 1;
  Doc().gSubcktListHead = Doc().gSubcktListTail = &topLevel_;
  Doc().gSubcktCount = 1;
  Doc().gCurrentCircuit = &topLevel_;
}

void SchematicFixture::TearDown() {
  FreePartList();
  for (SymbolRecord* s : symbols_) SymbolFree(s);
  symbols_.clear();
}

SymbolRecord* SchematicFixture::MakeSymbol(const char* name, int kind, const char* drawText, SchBox region) {
  SymbolRecord* s = SymbolNew();
  std::snprintf(s->name, sizeof s->name, "%s", name);
  s->kind = kind;
  s->region = region;
  // With a null text the symbol has no compiled drawing, which is enough for tests that only need
  // its pins or region.
  if (drawText) CompileDrawCommands(drawText, s, 0);
  // From here the fixture owns the symbol, so a test must not free it.
  symbols_.push_back(s);
  return s;
}

PartRecord* SchematicFixture::AddPart(SymbolRecord* symbol, const char* reference, int x, int y) {
  return build_.Part(symbol, reference, nullptr, {x, y}).part();
}

std::string ImageDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::string out;
  if (a.size() != b.size()) out += "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "\n";
  // Compares only the length both share: {1, 2} against {1, 3, 4} gives "sizes 2 and 3", then "1:
  // 2 / 3".
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) out += std::to_string(i) + ": " + std::to_string(a[i]) + " / " + std::to_string(b[i]) + "\n";
  return out;
}
