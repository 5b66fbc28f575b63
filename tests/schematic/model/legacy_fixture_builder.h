// Files of the older schematic formats, written from their layouts for the
// reader tests (no such file exists to test with).
//
// A schematic is described once, independent of layout (LegacySchematic:
// links, symbols, pages with circuits, labels, parts, wires, junctions and
// texts), and a layout writer turns it into bytes. Format 70 is written by
// WriteFormat70; the layouts below version 7.00 (16-bit packed records,
// separate sheet files) can be added as further writers over the same
// description. Every writer notes where each block and record starts
// (LegacyFile::marks), so that tests damage a file at a named place.
//
// The set-up file of these schematics (.SIM) has its own builder,
// SimSetupFileBuilder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/byte_codec.h"

struct LegacyPin {
  int side = 1;
  int x = 0;
  int y = 0;
  int innerEnd = 0;
  int number = -1;
  std::string name;
};

struct LegacyCommand {
  char letter = 'M';
  int paramCount = 0;
  std::vector<int> params;  // up to 16
  std::string text;
};

struct LegacySymbol {
  int id = 0;
  std::string tableName;  // the 32-byte name before the record
  int kind = 2;
  std::string name;
  std::string description;
  std::string value;
  int region[4] = {0, 0, 0, 0};
  int rotateFlag = 0;
  std::vector<LegacyCommand> commands;
  std::vector<LegacyPin> pins;
  std::string netlistTemplate;
  int modelLinkKind = 0;
  std::string modelLibrary;
  std::string sourceLibraryPath;
  int sourceKind = 0;  // stored from version 7.02 on
  // Overrides of the stored counts (damage); -1 keeps the real ones.
  int storedCommandCount = -1;
  int storedPinCount = -1;
  std::string version1Commands;  // version 1 files: the command text, when not made from commands
};

struct LegacyParam {
  std::string name;
  float value = 0;
  std::string description;
};

struct LegacyGenPinDef {
  std::string name;
  int type = 0;
  int side = 0;
  int position = 0;
};

struct LegacyGenSettings {
  std::string name;
  std::string description;
  std::string reservedText;
  int shapeCode = 0;
  int showPinNames = 0;
  int showPinOrder = 0;
  int maxPins = 0;
  std::vector<LegacyGenPinDef> pinDefs;
};

struct LegacyCircuit {
  std::string name;
  std::string description;
  std::vector<LegacyParam> params;
  int referenceCounters[26] = {};
  int area[4] = {0, 0, 0, 0};
  int drawBorder = 0;
  int firstNode = 0;
  int autoSymbol = 0;
  bool hasSettings = false;
  LegacyGenSettings settings;
  int hierarchySymbolId = -2;           // -2: none stored
  int storedDescriptionLength = -1000;  // anything else overrides the length (damage)
};

struct LegacyLabel {
  std::string name;
  int width = 0;
  int x = 0;
  int y = 0;
  int owner = 0;
};

struct LegacyAttribute {
  int code = 0;
  double value = 0;
  std::string text;
};

struct LegacyPart {
  int symbolId = 0;
  std::string deviceLetter;
  std::string reference;
  std::string value;
  std::string paramLines[4];
  int showFlags[4] = {1, 0, 0, 0};
  int box[4] = {0, 0, 0, 0};
  int x = 0;
  int y = 0;
  std::vector<int> orientOps;
  int storedOrientCount = -1;  // -1: the size of orientOps
  int disabled = 0;
  float scale = 1.0f;
  std::vector<int> pinLabels;
  std::vector<LegacyAttribute> attributes;
  std::string netlistTemplate;
  std::string secondTemplate;
  int modelLink = -1;
  int owner = 0;
  int storedParamLength = -1000;  // anything else overrides the first line's length (damage)
};

struct LegacyWire {
  int orientation = 0;  // 0 horizontal, 1 vertical
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int label = -1;
  int owner = 0;
};

struct LegacyJunction {
  int x = 0;
  int y = 0;
  int owner = 0;
};

struct LegacyText {
  std::string text;
  int netlistUse = 0;
  int x = 0;
  int y = 0;
  int extent[4] = {0, -16, 40, 0};
  float sizeFactor = 1.35f;
  int owner = 0;
  int storedLength = -1000;  // anything else overrides the stored length (damage)
};

struct LegacyPage {
  std::string name;
  int firstNode = 1;
  int lastNode = -1;
  int viewX = 0;
  int viewY = 0;
  int cursorX = 0;
  int cursorY = 0;
  int zoomLevel = 4;
  int borderStyle = 1;
  int gridDotsShown = 1;
  int titleBlockShown = 1;
  int sheetSize = 0;
  int symbolScale = 1;
  int nodeNumbersShown = 0;
  std::string title;
  std::string drawnBy;
  std::vector<LegacyCircuit> circuits{LegacyCircuit{}};
  std::vector<LegacyLabel> labels;
  std::vector<LegacyPart> parts;
  std::vector<LegacyWire> wires;
  std::vector<LegacyJunction> junctions;
  std::vector<LegacyText> texts;
  int countOnlyBlocks[4] = {0, 0, 0, 0};
};

struct LegacyLink {
  int kind = 0;
  std::string path;
};

struct LegacySchematic {
  std::string versionText = "7.02a ";
  int formatCode = 70;
  int hierarchyLevel = 0;
  int biasShown = 0;
  std::vector<LegacyLink> links;
  int secondListCount = 0;
  int thirdListCount = 0;
  std::vector<LegacySymbol> symbols;
  std::vector<LegacyPage> pages{LegacyPage{}};
  int currentPage = 0;
  int storedPageCount = -1;  // -1: the number of pages
};

struct LegacyFile {
  std::vector<std::uint8_t> bytes;
  // Offsets of named places: "links", "symbols", "sheets", "page0",
  // "page0.circuits", "page0.circuit1", "page0.labels", "page0.parts",
  // "page0.part0", "page0.wires", "page0.dots", "page0.texts", "page0.empty",
  // "end".
  std::map<std::string, std::size_t> marks;
  std::size_t At(const std::string& mark) const;
};

// Format 70, as the version 7 editor wrote it.
LegacyFile WriteFormat70(const LegacySchematic& schematic);

// Sample documents.
// One page: an RC filter (source with an older option table, resistor,
// capacitor, ground), two labels, wires, a junction, a text object, a model
// link, a subcircuit block with parameters and symbol settings.
LegacySchematic Format70OnePage();
// Three pages (the second current), named, each with parts and wires.
LegacySchematic Format70SeveralPages();

// The older option table of a voltage source: DC 5, AC 1 magnitude, a PULSE
// function and a PWL with the points (0, 0) and (1e-3, 5).
std::vector<LegacyAttribute> OlderSourceTable();

// Packed record images of the files below version 7.00, from the same
// descriptions: the pieces a writer of those layouts puts together.
using Bytes = std::vector<std::uint8_t>;
Bytes PackedPartRecord106(const LegacyPart& part);
Bytes PackedPartRecord142(const LegacyPart& part);
Bytes PackedAttributeRecord14(const LegacyAttribute& attribute);
Bytes PackedSymbolHeader62(const LegacySymbol& symbol);
Bytes PackedSymbolHeader34(const LegacySymbol& symbol);
Bytes PackedDrawCommand35(const LegacyCommand& command);
Bytes PackedDrawCommand52(const LegacyCommand& command);
Bytes PackedDrawCommand15(const LegacyCommand& command);
Bytes PackedPinRecord18(const LegacyPin& pin);
// The block area is written after the counters: counters 24 and 25 share
// its bytes, as in the files.
Bytes PackedSubcktRecord158(const LegacyCircuit& circuit, int index);
Bytes PackedGenSettings46(const LegacyGenSettings& settings);
Bytes PackedGenPinDef15(const LegacyGenPinDef& pin);
// Type and side as the letters of versions 2.x to 4.x.
Bytes PackedGenPinDef13(const std::string& name, char type, char side, int position);
Bytes PackedLabelRecord52(const LegacyLabel& label, int index);
Bytes PackedWireRecord32(const LegacyWire& wire);
Bytes PackedJunctionRecord24(const LegacyJunction& junction);
Bytes PackedTextRecord40(const LegacyText& text);
Bytes PackedTextRecord36(const LegacyText& text);
Bytes PackedTitleBlock438(const LegacyPage& page);
Bytes PackedTitleBlock282(const LegacyPage& page);

// The old set-up file: header, version, image, lists, plot entries.
struct OldPlotEntrySpec {
  int enabled = 1;
  int chartKind = 0;
  int analysis = 2;
  int plotNumber = 0;
  int axisScale = 0;
  std::string xVariable;
  std::vector<std::string> variables;
};

class SimSetupFileBuilder {
 public:
  // version < 200: 566-byte image; 200..299: 1010; else 2560.
  explicit SimSetupFileBuilder(int version);
  int ImageSize() const;
  // Fields of the image at their offsets in the image of this version.
  void Word(std::size_t at, int value);
  void Double(std::size_t at, double value);
  void Text(std::size_t at, const std::string& text);
  // Offsets of the fields that move between image sizes.
  std::size_t PrintStateAt() const;
  std::size_t AutoplotStateAt() const;
  std::size_t PlotCountAt() const;

  std::vector<std::string> sensVariables, fourierVariables, saveVariables;
  std::vector<double> temperatures, stepValues;
  std::vector<std::string> printVariables[5];
  std::vector<OldPlotEntrySpec> plots;
  std::string header = "SIMSETUP12345678";

  // The file; the plot entry count in the image is the number of plots.
  std::vector<std::uint8_t> Bytes() const;

 private:
  int version_;
  qv::ByteWriter image_;
};

// Files below version 7.00, in the page layout the version text chooses:
// 2.x to 4.x (version text starting with '2', '3', '4' or 'D': 16-bit
// records, no markers, commands with their words after them), 5.00 to 5.09
// ("5.0": markers; "5.00" stores no view origin) or 5.10 to 6.99 (the rest:
// 6.60's wide draw commands, 6.80's text circuits). The main file and, for
// several pages, one sheet file per page (sheets[i] for page i, named with
// LegacySheetExtension; a 'D' document's sheets are in the 5.10 layout). A
// one-page file before 5.10 holds its page right after the auto-panning
// word, with no links. Marks: "names", "links" (not in those one-page
// files), "page0", "page0.symbols", "page0.circuits", "page0.circuit1",
// "page0.labels", "page0.parts", "page0.part0", "page0.wires", "page0.dots",
// "page0.texts", "page0.empty", "end" (the page marks of a sheet file are in
// its own marks). Parts before 5.10 store no attributes or template, texts
// no circuit, symbols no template text.
struct LegacyFileSet {
  LegacyFile main;
  std::vector<LegacyFile> sheets;
};
LegacyFileSet WriteLegacyFiles(const LegacySchematic& schematic);
// Files of version 1.x (version text starting with '1'): the one page of
// the description, each part carrying its own symbol (s.symbols[symbolId])
// with its commands as a version 1 command text (Version1CommandText) or
// symbol.version1Commands when set; labels and texts both as label records
// (a text of more than 16 characters or with a blank is a text object);
// wires horizontal (1) or vertical (2) by their ends. Marks: "page0",
// "page0.parts", "page0.part0", "page0.wires", "page0.labels", "page0.dots",
// "end".
LegacyFileSet WriteVersion1(const LegacySchematic& schematic);
std::string Version1CommandText(const LegacySymbol& symbol);
// One page of version 1.20: the RC filter of Format70OnePage without its
// subcircuit block, with two parts of one symbol name.
LegacySchematic Version1OnePage();

// "s01" for the first page, "s00" from the 100th on.
std::string LegacySheetExtension(int page);
