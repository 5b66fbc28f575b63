// The types of the view's state (SchematicView in schematic_state.h): points
// and scales of the sheet, the device geometry of the current paint, the
// colour slots, font, pen, text alignment and fill state of the drawing, and
// the window's placement box, status fields and scroll bars.
#pragma once

#include <cstdint>
#include <vector>

// Output modes of gOutputMode (2 is not used).
enum OutputMode {
  kOutputScreen = 0,
  kOutputPrinter = 1,
  kOutputMetafile = 3,
  kOutputBitmap = 4,      // picture in colour
  kOutputMonoBitmap = 5,  // picture in black and white
};

struct SchPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct ScalePair {
  double x = 1.0;
  double y = 1.0;
};

struct SheetExtent {
  std::int32_t x = 0;  // the sheet origin is always 0, 0
  std::int32_t y = 0;
  std::int32_t width = 1600;
  std::int32_t height = 1200;
};

// The colour index each drawing role uses.
struct DrawColourSlots {
  int background = 15;
  int frame = 0;  // sheet frame and title block
  int gridDots = 7;
  int wires = 9;
  int junctions = 0;
  int parts = 0;
  int labels = 9;
  int text = 0;
  int highlight = 12;  // selected objects, the open subcircuit block, pin index numbers
  int disabled = 8;
  int nodeNumbers = 2;
  int biasLabels = 2;
  int graphics = 0;
};

// Colour settings of QUORVANE.INI [Schematic] that replace a default slot
// when 0 or more (-1: keep the default).
struct ColourOverrides {
  int wire = -1;
  int symbol = -1;
  int junction = -1;
  int label = -1;
  int text = -1;
};

// A font in the terms of the settings file: the fields of the Windows
// logical font the LastFontSize and LastFontOptions keys hold.
struct LogFont {
  std::int32_t height = 15;
  std::int32_t width = 0;
  std::int32_t escapement = 0;
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;   // default precision
  std::uint8_t clipPrecision = 0;  // default precision
  std::uint8_t quality = 2;        // proof quality
  std::uint8_t pitchAndFamily = 0x12;  // variable pitch, roman family
  char faceName[32] = "Arial";
};

// Device geometry of the current paint and the view into the sheet.
// A box on the device, in device units.
struct DeviceBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A box on the sheet, in schematic units.
struct SheetBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct DrawingState {
  int deviceWidth = 0;
  int deviceHeight = 0;  // negative for a picture whose y axis points up
  int printerResolution = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  int deviceOffsetX = 0;
  int deviceOffsetY = 0;
  double zoomX = 1.0;  // schematic units per device unit
  double zoomY = 1.0;
  int viewRight = 0;
  int viewBottom = 0;
  int visibleWidth = 0;  // schematic units
  int visibleHeight = 0;
  int visibleDeviceWidth = 0;  // device units
  int visibleDeviceHeight = 0;
  int frameMarginX = 32;
  int frameMarginY = 32;
  // Raised by the picture export around the paint of an enhanced metafile.
  int enhancedMetafile = 0;
  // PrinterPenWidth of QUORVANE.INI: printer pens of this width when above 0.
  int printerPenWidth = 0;
  ColourOverrides overrides;
  // The texts of the page drawn since the paint began (part texts, node
  // names and numbers, text objects), then the bias labels drawn over them:
  // a bias label takes a place clear of them. Sheet boxes that the font's
  // size gives each text (schematic/drawing/text_box_estimate.h), so that
  // every device decides the same places.
  std::vector<SheetBox> pageTexts;
  bool notingPageTexts = false;
};

struct FontState {
  LogFont drawing;  // the font drawn with
  LogFont saved;    // the user's chosen font (a copy of the default until one is chosen)
  int fontSize = 18;       // 18 is the base size
  int baseHeight = 18;     // device height at scale 1 of font size 18
  int referenceSize = 18;  // part text is drawn at gSymbolScale times this
  float fontScale = 1.0f;  // the factored y scale the font was last made with
  int vertical = 0;
  int defaultFont = 1;     // LastFontName is written as "DEFAULT"
  int savedAvailable = 0;  // the settings held a chosen font
  int userFont = 0;        // 0 with the default font, -1 with a chosen or restored one
  int charHeight = 0;      // device units
  int charWidth = 0;
  int charHeightSch = 0;   // schematic units
  int charWidthSch = 0;
  int created = 0;         // a font of ours is on the device
};

struct PenState {
  int style = 0;  // solid, dash, dot, dash-dot, dash-dot-dot, null
  int width = 1;  // device units, 1-50
  int colour = 0;
  int created = 0;  // a pen of ours is on the device
};

// Text alignment codes: h 0 left, 1 centre, 2 right; v 0 bottom, 1 base line, 2 top.
struct TextAlignState {
  int h = 0;
  int v = 1;
};

// Fill state of the part being drawn: F makes the next closed shape filled.
enum FillState { kFillIdle, kFillPending, kFillHollow, kFillSolid };

// The one rubber box that placements and area drags hang on the cursor.
struct PlacementBox {
  std::int32_t state = 0;  // 0 off, 1 tracking, 2 complete
  std::int32_t kind = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x1 = 0;  // corners in schematic units
  std::int32_t y1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y2 = 0;
  std::int32_t colour = 0;
};

// The five logical status fields: 0 cursor position, 1 document and
// prompts, 2 editing mode, 3 page, 4 zoom.
constexpr int kStatusFieldCount = 5;
constexpr int kStatusTextSize = 256;
struct StatusField {
  char text[kStatusTextSize] = {};
  int number = 0;
};

// One scroll bar: positions 0..maximum, each step schematic units apart.
struct ScrollState {
  int count = 16;
  int step = 1;
  int maximum = 0;
  int position = 0;
};
enum ScrollAxis { kScrollHorizontal = 0, kScrollVertical = 1 };
