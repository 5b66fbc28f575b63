// A whole schematic document for the file tests: fresh state objects, the
// document as start-up leaves it, scripted message boxes, a fixed clock for
// the title block dates and a temporary folder that goes with the test.
//
// BuildRichSchematic fills the document through the object model with
// every kind of record the file stores: three pages (two of them named),
// parts with parameter lines, attributes, templates and a model link, a
// rotated part, a part with a second view, wires, junction dots, node labels,
// a text object and a text box, graphics with their texts, a subcircuit
// block with parameters, generator settings and its block symbol, title
// blocks, project links and set-up blocks. Everything lies on the grid and
// passes the page checks unchanged, so a file written from it reads back to
// the same document.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_records.h"

struct PartRecord;

class SchematicFileFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The rich three-page document described above; page 0 current.
  void BuildRichSchematic();
  // A one-page RC low-pass filter (source, resistor, capacitor, ground) with
  // a transient analysis set up.
  void BuildRcFilter();
  // A hierarchy schematic "AMP": I/O pins IN and OUT across a resistor
  // divider, its top-level circuit named and carrying its block symbol
  // (gHierarchySchematic set).
  void BuildHierarchyBlock();

  // A symbol entered into the symbols-in-use table: pins as {side, x, y,
  // inner end}.
  struct PinSpec {
    int side;
    int x;
    int y;
    int innerEnd;
  };
  SymbolRecord* AddSymbol(const char* name, int kind, const char* draw, SchBox region,
                          std::initializer_list<PinSpec> pins);
  // A part of symbol at x, y owned by the current circuit.
  PartRecord* AddPart(SymbolRecord* symbol, const char* reference, int x, int y);

  std::string TempPath(const std::string& name) const { return folder_ + "/" + name; }
  const std::string& TempFolder() const { return folder_; }
  // The texts of every box shown since the last call.
  std::vector<std::string> TakeMessages();

  ScopedSchematicState state_;
  qv::ScopedScriptedMessages messages_;

 private:
  std::string folder_;
  std::string startFolder_;
};

// The document's dump without the read state (version of the file last
// read, hierarchy flags): what a document set aside and given back keeps.
std::string DocumentDump();

std::vector<std::uint8_t> FileBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string FileText(const std::string& path);
// The offset of the first occurrence of text (its characters, no NUL) at or
// after from; npos when absent.
std::size_t FindBytes(const std::vector<std::uint8_t>& bytes, const std::string& text, std::size_t from = 0);
