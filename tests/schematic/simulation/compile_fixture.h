// Whole schematics for the netlist compiler: the page fixture's document
// with the suite's symbol libraries, a folder of its own holding the
// schematic's side files, and helpers that place parts, wires, labels,
// rails, texts and sources the way the editing tools leave them.
#pragma once

#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/pin_geometry.h"
#include "schematic/model/text_objects.h"
#include "tests/schematic/page_fixture.h"

class CompileFixture : public PageFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Names the schematic <folder>/<title>.sch (and so its netlist and map).
  void NameSchematic(const std::string& title);
  std::string Folder() const { return folder_; }

  // A part of a symbol of the application or the default library (or one
  // the test made) at a point, owned by the current circuit.
  PartRecord* Place(const char* symbol, const char* reference, const char* value, int x, int y);
  PartRecord* Place(SymbolRecord* symbol, const char* reference, const char* value, int x, int y);
  // An independent source of symbol with the options of gSourceEditState,
  // as the source dialog's OK stores them; the working record is reset
  // afterwards.
  PartRecord* PlaceSource(const char* symbol, const char* reference, int x, int y);
  // A symbol of the test's own: kind 2 with pins (side, x, y) and an
  // optional netlist template.
  SymbolRecord* CustomSymbol(const char* name, std::initializer_list<SchPoint> pins,
                             const char* templateText = nullptr);
  // The connection point of pin n (from 1).
  static SchPoint Pin(PartRecord* part, int n);
  // Wires from a to b: horizontal first, then vertical.
  void Connect(SchPoint a, SchPoint b);
  void Connect(PartRecord* a, int pinA, PartRecord* b, int pinB) { Connect(Pin(a, pinA), Pin(b, pinB)); }
  // A short wire stub from the pin and a node label on it.
  void LabelPin(PartRecord* part, int pin, const char* name);
  // A ground symbol whose pin is the pin's connection point.
  PartRecord* Ground(PartRecord* part, int pin);
  // A positive rail whose pin is at the point; with asDcValue the value is
  // also its DC value attribute, as the insert dialog leaves it.
  PartRecord* Rail(const char* name, const char* value, SchPoint at, bool asDcValue = true);
  TextRecord* Text(const char* line, int x, int y);
  TextRecord* Box(const char* lines, int x, int y, int use = kTextNetlistAuto);
  // V1 driving R1 into ground, titled "Simple": a complete one-page circuit,
  // V1 at the point and R1 100 to its right.
  void SimpleCircuit(SchPoint at = {0, 0});
  // Page > New; the new page is current.
  void NewPage(const char* title);

  // Frees a document the test read and never stored, as the tear-down
  // frees the program's.
  static void FreeDocument(SchematicDocument& document);

  // Compiles and returns the result; the netlist and map read back.
  int Compile(int mode = 0);
  std::string Netlist() const;
  std::string Map() const;
  // Netlist or map with the volatile texts (date of the source line, the
  // test's folder) replaced, for comparing with golden files.
  std::string Stable(const std::string& text) const;
  // Compares a stable text with tests/data/schematic/netlist/<name>; with
  // QV_UPDATE_GOLDEN set the golden file is written instead.
  void ExpectGolden(const std::string& name, const std::string& text) const;
  static std::string ReadFile(const std::string& path);
  // Runs the suite's engine of the build on the compiled netlist in the
  // schematic's folder and waits for it: its exit code (-1 when it did not
  // start) and its listing <title>.OUT.
  int RunEngine(std::string* listing) const;
  void WriteSideFile(const std::string& name, const std::string& text) const;

 private:
  std::string folder_;
  std::string previousFolder_;
};
