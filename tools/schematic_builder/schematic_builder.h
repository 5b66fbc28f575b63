// Builds a schematic through the object model, the way the editing tools
// leave a drawing: parts of a symbol at a point with their reference and
// value, wires, junction dots, node labels, texts and pages, all owned by
// the circuit being edited. The tests, qvexamples and the generator of big
// schematics share it.
//
// Every call adds to the current page of the document the state objects
// hold and returns the builder, so calls chain; the record made last of each
// kind is kept (part(), wire(), ...). Each object costs constant time: the
// record lists are appended at their tails and nothing is searched but the
// symbol tables, so thousands of parts build in a moment.
#pragma once

#include <initializer_list>

#include "schematic/model/text_objects.h"
#include "schematic/drawing/drawing_context.h"

struct JunctionRecord;
struct NodeLabelRecord;
struct PartRecord;
struct SymbolRecord;
struct WireRecord;

// A blank document as File > New leaves it, with the application symbols
// loaded: where a builder starts (inside the caller's state objects).
void StartBlankSchematic();

class SchematicBuilder {
 public:
  // A part of the named symbol: an application symbol (ground, pins, rails,
  // ammeters, labels) or one of the default library. A null value keeps the
  // symbol's. part() is null when there is no such symbol.
  SchematicBuilder& Part(const char* symbol, const char* reference, const char* value, SchPoint at);
  // A part of a symbol the caller holds.
  SchematicBuilder& Part(SymbolRecord* symbol, const char* reference, const char* value, SchPoint at);
  // A block of a hierarchy schematic file (its symbol read from the file)
  // whose model link names the file.
  SchematicBuilder& Block(const char* file, const char* reference, SchPoint at);
  // A ground symbol whose pin is the point.
  SchematicBuilder& Ground(SchPoint at);
  // A supply rail named name with its voltage, its pin at the point, drawn
  // above the pin (up) or below it. As the insert dialog leaves it, a
  // voltage is also the rail's DC value, which keeps it out of the ordinary
  // source statements.
  SchematicBuilder& Rail(const char* name, const char* value, SchPoint at, bool up = true);
  // One wire from a to b (on one line; its ends are sorted).
  SchematicBuilder& Wire(SchPoint a, SchPoint b);
  // Wires along the points, one per step; steps of no length are skipped.
  SchematicBuilder& Wire(std::initializer_list<SchPoint> points);
  // Wires from a to b: horizontal first, then vertical.
  SchematicBuilder& Connect(SchPoint a, SchPoint b);
  // A junction dot where wires meet in a T or a cross.
  SchematicBuilder& Junction(SchPoint at);
  // A node label whose text starts at the point (on a wire); its width is
  // measured from the name unless one is given.
  SchematicBuilder& Label(const char* name, SchPoint at, int width = -1);
  // A text line at the point (its base line).
  SchematicBuilder& Text(const char* line, SchPoint at);
  // A text box of lines (joined by line feeds) with its upper-left corner at
  // the point, going into the netlist as use says.
  SchematicBuilder& TextBox(const char* lines, SchPoint at, int use = kTextNetlistAuto);
  // Page > New with its title; the new page is current.
  SchematicBuilder& Page(const char* title);

  // The connection point of a part's pin n (from 1); 0, 0 when it has none.
  static SchPoint Pin(PartRecord* part, int n);

  // The record each kind's last call made (null when it failed).
  PartRecord* part() const { return part_; }
  WireRecord* wire() const { return wire_; }
  JunctionRecord* junction() const { return junction_; }
  NodeLabelRecord* label() const { return label_; }
  TextRecord* text() const { return text_; }
  // 1 when the last Page made a page.
  int page_made() const { return pageMade_; }

 private:
  PartRecord* part_ = nullptr;
  WireRecord* wire_ = nullptr;
  JunctionRecord* junction_ = nullptr;
  NodeLabelRecord* label_ = nullptr;
  TextRecord* text_ = nullptr;
  int pageMade_ = 0;
};
