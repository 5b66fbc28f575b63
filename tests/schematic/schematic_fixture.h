// A fresh schematic editor state for each test: fresh document, view and
// session objects (the whole reset), one page with its top-level circuit,
// scripted message boxes, and helpers that build symbols and parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"
#include "tools/schematic_builder/schematic_builder.h"

class SchematicFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A symbol owned by the fixture, compiled from a draw-command text.
  SymbolRecord* MakeSymbol(const char* name, int kind, const char* drawText, SchBox region = {-16, -16, 16, 16});
  // A part of that symbol appended to the current page's list, owned by the
  // current circuit, with the given reference (made by build_).
  PartRecord* AddPart(SymbolRecord* symbol, const char* reference, int x = 0, int y = 0);

  // Declared first: every other member is built on the fresh objects and
  // goes before the previous ones come back.
  ScopedSchematicState state_;
  qv::ScopedScriptedMessages messages_;
  SchematicBuilder build_;
  SubcktRecord topLevel_{};
  std::vector<SymbolRecord*> symbols_;
};

// Every byte of an image, as "offset: value" lines where two images differ
// (empty when they are equal): failures then say which field moved.
std::string ImageDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
