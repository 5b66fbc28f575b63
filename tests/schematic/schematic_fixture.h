// A fresh schematic editor state for each test: globals reset, one page
// with its top-level circuit, scripted message boxes, and helpers that build
// symbols and parts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/part_records.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"

class SchematicFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A symbol owned by the fixture, compiled from a draw-command text.
  SymbolRecord* MakeSymbol(const char* name, int kind, const char* drawText, SchBox region = {-16, -16, 16, 16});
  // A part of that symbol appended to the current page's list, owned by the
  // current circuit, with the given reference.
  PartRecord* AddPart(SymbolRecord* symbol, const char* reference, int x = 0, int y = 0);

  qv::ScopedScriptedMessages messages_;
  SubcktRecord topLevel_{};
  std::vector<SymbolRecord*> symbols_;
};

// Every byte of an image, as "offset: value" lines where two images differ
// (empty when they are equal): failures then say which field moved.
std::string ImageDifferences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
