/*
 * Maps schematic coordinates, colour indexes, pens and fonts onto the device held in gDrawDC. The
 * shared state sits in the view object: origin, scale, offsets, font and pen. The setters change
 * that state and then hand the resulting font or pen to the device. SetOutputMapping puts the
 * scale back to 1 and chooses the client area and colours, so UpdateViewExtents has to follow it
 * before the zoom counts. Texts pass through the alignment step and, while a paint notes them,
 * leave their estimated boxes in pageTexts in schematic units.
 */
#include "schematic/drawing/drawing_context.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <string_view>
#include <vector>

#include "common/ini_file.h"
#include "schematic/drawing/text_box_estimate.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/title_block.h"

// The order is fixed by use: the black-on-white outputs rely on index 0 being black and 15 white,
// and GetDrawColour falls back on 7, light grey.
const int ColourTable[kColourCount][3] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

namespace {

FontChooser gFontChooser = nullptr;

// The y scale with the output's font factor: pictures get smaller type so
// that text keeps inside the symbols it belongs to.
float FactoredScale() {
  // An enhanced metafile takes both factors, 0.9 * 0.85 = 0.765 of the y scale; a bitmap takes
  // 0.9; the screen and the printer take the scale as it is. The sign of the scale is kept.
  double s = View().gDrawScale.y;
  if (View().gOutputMode == kOutputMetafile) {
    s *= 0.9;
    if (View().gDrawState.enhancedMetafile) s *= 0.85;
  }
  if (View().gOutputMode == kOutputBitmap) s *= 0.9;
  return static_cast<float>(s);
}

// Orientation, character set, precisions, quality and pitch are not passed on, so changing them in
// a LogFont has no effect on the font the device is asked for.
qv::FontSpec ToFontSpec(const LogFont& f) {
  qv::FontSpec s;
  s.face = f.faceName;
  s.height = f.height;
  s.width = f.width;
  s.escapement = f.escapement;
  s.weight = f.weight;
  s.italic = f.italic != 0;
  s.underline = f.underline != 0;
  s.strikeOut = f.strikeOut != 0;
  return s;
}

qv::TextHAlign HAlignOf(int h) {
  if (h == 1) return qv::TextHAlign::Centre;
  if (h == 2) return qv::TextHAlign::Right;
  return qv::TextHAlign::Left;
}

// The stored value 1 means base line, and so does any value other than 0 and 2.
qv::TextVAlign VAlignOf(int v) {
  if (v == 0) return qv::TextVAlign::Bottom;
  if (v == 2) return qv::TextVAlign::Top;
  return qv::TextVAlign::Baseline;
}

// The alignment goes to the device just before each text, because MeasureText leaves the device
// set to left and top.
void ApplyTextAlignment() {
  if (View().gDrawDC) View().gDrawDC->SetTextAlign(HAlignOf(View().gTextAlign.h), VAlignOf(View().gTextAlign.v));
}

void CopyFace(LogFont* f, const char* face) {
  std::snprintf(f->faceName, sizeof f->faceName, "%s", face);
}

}  // namespace

// ---- Colours and coordinates ----

qv::DrawColour GetDrawColour(int index) {
  // An index outside the table is drawn light grey instead of reading past the array.
  if (index < 0 || index >= kColourCount) index = 7;
  qv::DrawColour c{static_cast<std::uint8_t>(ColourTable[index][0]),
                   static_cast<std::uint8_t>(ColourTable[index][1]),
                   static_cast<std::uint8_t>(ColourTable[index][2])};
  // A metafile gets the exact table colour; the other outputs get the nearest one their device
  // offers.
  if (View().gOutputMode == kOutputMetafile || !View().gDrawDC) return c;
  return View().gDrawDC->NearestColour(c);
}

// With origin 100, scale 0.5 and offset 10, x = 141 gives 20.5, cut to 20, plus 10 = 30.
// DeviceToSchematic turns 30 back into 140, so a round trip can lose what the cast cuts off.
void SchematicToDevice(int x, int y, int* dx, int* dy) {
  *dx = static_cast<int>((x - View().gViewOrigin.x) * View().gDrawScale.x) + View().gDrawState.deviceOffsetX;
  *dy = static_cast<int>((y - View().gViewOrigin.y) * View().gDrawScale.y) + View().gDrawState.deviceOffsetY;
}

void DeviceToSchematic(int dx, int dy, int* x, int* y) {
  *x = static_cast<int>((dx - View().gDrawState.deviceOffsetX) / View().gDrawScale.x + View().gViewOrigin.x);
  *y = static_cast<int>((dy - View().gDrawState.deviceOffsetY) / View().gDrawScale.y + View().gViewOrigin.y);
}

// These four convert distances, so neither the origin nor the device offset enters. The sign of
// the y scale does: where it is negative, a positive height comes out negative.
void SchematicToDeviceDX(int d, int* out) { *out = static_cast<int>(d * View().gDrawScale.x); }
void SchematicToDeviceDY(int d, int* out) { *out = static_cast<int>(d * View().gDrawScale.y); }
void DeviceToSchematicDX(int d, int* out) { *out = static_cast<int>(d / View().gDrawScale.x); }
void DeviceToSchematicDY(int d, int* out) { *out = static_cast<int>(d / View().gDrawScale.y); }

void MoveToSchematic(int x, int y) {
  if (!View().gDrawDC) return;
  int dx, dy;
  SchematicToDevice(x, y, &dx, &dy);
  View().gDrawDC->MoveTo(dx, dy);
}

void LineToSchematic(int x, int y) {
  if (!View().gDrawDC) return;
  int dx, dy;
  SchematicToDevice(x, y, &dx, &dy);
  View().gDrawDC->LineTo(dx, dy);
}

// Centre and radius are in device units, unlike the arguments of MoveToSchematic and
// LineToSchematic, so the dot does not grow or shrink with the zoom by itself.
void DrawDot(int dx, int dy, int r) {
  if (!View().gDrawDC) return;
  qv::DeviceRect box{dx - r, dy - r, dx + r, dy + r};
  if (r > 1)
    View().gDrawDC->DrawEllipse(box);
  else
    View().gDrawDC->DrawRectangle(box);
}

void SetOpaqueText(int flag) {
  if (View().gDrawDC) View().gDrawDC->SetOpaqueText(flag != 0);
}

void DrawGridDots() {
  if (!View().gDrawDC || View().gOutputMode != kOutputScreen || !Doc().gGridDotsShown) return;
  int sx = 2 * View().gGridStep.x;
  int sy = 2 * View().gGridStep.y;
  // Thin the dots out when they would crowd into a grey wash.
  int d = static_cast<int>(sx * View().gDrawScale.x);
  // With a grid step of 8 and a scale of 0.25, sx is 16 and d is 4, so the factor is 4: the dots
  // stand 64 units, or 16 pixels, apart.
  int factor = d <= 2 ? 8 : d <= 4 ? 4 : d <= 8 ? 2 : 1;
  sx *= factor;
  sy *= factor;
  // A grid step of 0 has to stop here: the remainders below would divide by it and the loops would
  // never advance.
  if (sx <= 0 || sy <= 0) return;
  int x0 = View().gViewOrigin.x;
  if (View().gViewOrigin.x % View().gGridStep.x != 0) x0 = View().gViewOrigin.x + View().gGridStep.x;
  int y0 = View().gViewOrigin.y;
  if (View().gViewOrigin.y % View().gGridStep.y != 0) y0 = View().gViewOrigin.y + View().gGridStep.y;
  int xe = View().gDrawState.viewRight;
  // Where the view reaches the sheet's edge, the last dot stays at least one grid step inside it.
  if (xe >= View().gSheetExtent.width) xe = View().gSheetExtent.width - View().gGridStep.x;
  int ye = View().gDrawState.viewBottom;
  if (ye >= View().gSheetExtent.height) ye = View().gSheetExtent.height - View().gGridStep.y;
  ye += 1;
  // One call for all dots: a D-size sheet at full view holds tens of thousands.
  std::vector<qv::DevicePoint> dots;
  for (int x = x0; x <= xe; x += sx) {
    // No dots are put on the view's own left and top edges.
    if (x == View().gViewOrigin.x) continue;
    for (int y = y0; y <= ye; y += sy) {
      if (y == View().gViewOrigin.y) continue;
      qv::DevicePoint d;
      SchematicToDevice(x, y, &d.x, &d.y);
      dots.push_back(d);
    }
  }
  View().gDrawDC->DrawPixels(dots, GetDrawColour(View().gDrawColours.gridDots));
}

// ---- Paint set-up ----

void SetOutputMapping(int width, int height, int mode) {
  // The mode has to be stored before ApplyFontScale runs, since both the font factor and the way
  // characters are measured depend on it.
  View().gOutputMode = mode;
  View().gDrawState.deviceWidth = width;
  View().gDrawState.deviceHeight = height;
  View().gDrawState.printerResolution = 0;
  if (View().gDrawDC) {
    const qv::DeviceInfo& info = View().gDrawDC->Device();
    // The coarser of the two directions counts. ScalePenWidth picks the printer's pen factor from
    // it; without a device it stays 0.
    View().gDrawState.printerResolution = info.dpiX < info.dpiY ? info.dpiX : info.dpiY;
  }
  View().gDrawScale = {1.0, 1.0};
  View().gDrawState.clientWidth = width;
  View().gDrawState.clientHeight = height;
  View().gDrawState.deviceOffsetX = 0;
  View().gDrawState.deviceOffsetY = 0;
  ApplyFontScale();
  bool blackOnWhite = false;
  switch (mode) {
    case kOutputPrinter: {
      // Most printers cannot print to the paper's edge: 2 % of the width
      // left and right, 5 % of the height above and below. A landscape
      // sheet on upright paper keeps its proportions in the upper part of
      // the page.
      const int left = width * 2 / 100, top = height * 5 / 100, right = width * 98 / 100;
      // For paper 4800 by 6600, left is 96, top 330 and right 4704. A landscape sheet ends at 58 %
      // of the height, 3828, which leaves a client area of 4608 by 3498; an upright sheet would go
      // down to 6270.
      const bool landscapeSheet = Doc().gSheetSize != 1 && Doc().gSheetSize != 7;
      const int bottom = landscapeSheet && height > right ? height * 58 / 100 : height * 95 / 100;
      View().gDrawState.deviceOffsetX = left;
      View().gDrawState.deviceOffsetY = top;
      View().gDrawState.clientWidth = right - left;
      View().gDrawState.clientHeight = bottom - top;
      blackOnWhite = true;
      break;
    }
    case kOutputMetafile:
      // A picture's size may be negative. The client area takes the magnitude, while deviceHeight
      // keeps its sign for UpdateViewExtents to turn the y axis.
      View().gDrawState.clientWidth = std::abs(width);
      View().gDrawState.clientHeight = std::abs(height);
      blackOnWhite = true;
      break;
    case kOutputMonoBitmap: blackOnWhite = true; break;
    default: SetDefaultColours(); break;
  }
  // Only the slots listed here change. The grid dots' colour can stay, because DrawGridDots draws
  // on the screen alone.
  if (blackOnWhite) {
    View().gDrawColours.background = 15;
    View().gDrawColours.frame = 0;
    View().gDrawColours.wires = 0;
    View().gDrawColours.junctions = 0;
    View().gDrawColours.parts = 0;
    View().gDrawColours.labels = 0;
    View().gDrawColours.text = 0;
    View().gDrawColours.nodeNumbers = 0;
    View().gDrawColours.biasLabels = 0;
  }
  ResetFontMetrics();
  SetOpaqueText(0);
}

// The zoom is the number of schematic units per device unit, the reverse of the scale. With a
// client width of 1000, a zoomX of 2 and a sheet 1500 wide, 2000 units would fit; this is cut to
// 1500, which takes 750 device units, and the scale becomes 0.5.
void UpdateViewExtents() {
  DrawingState& s = View().gDrawState;
  s.visibleWidth = static_cast<int>(s.clientWidth * s.zoomX);
  if (s.visibleWidth > View().gSheetExtent.width) s.visibleWidth = View().gSheetExtent.width;
  s.visibleHeight = static_cast<int>(s.clientHeight * s.zoomY);
  if (s.visibleHeight > View().gSheetExtent.height) s.visibleHeight = View().gSheetExtent.height;
  s.viewRight = View().gViewOrigin.x + s.visibleWidth;
  s.viewBottom = View().gViewOrigin.y + s.visibleHeight;
  s.visibleDeviceWidth = s.zoomX != 0 ? static_cast<int>(s.visibleWidth / s.zoomX) : 0;
  if (s.visibleDeviceWidth > s.clientWidth) s.visibleDeviceWidth = s.clientWidth;
  s.visibleDeviceHeight = s.zoomY != 0 ? static_cast<int>(s.visibleHeight / s.zoomY) : 0;
  if (s.visibleDeviceHeight > s.clientHeight) s.visibleDeviceHeight = s.clientHeight;
  View().gDrawScale.x = 1.0 / s.zoomX;
  // A negative device height means that y grows upwards there, so the y scale is made negative.
  double sign = s.deviceHeight < 0 ? -1.0 : 1.0;
  View().gDrawScale.y = sign / s.zoomY;
  // The font's height follows the y scale, so this must come after the scale is set.
  ResetFontMetrics();
  s.frameMarginX = 4 * View().gGridStep.x;
  s.frameMarginY = 4 * View().gGridStep.y;
}

// ---- Fonts ----

void ResetDefaultFont() {
  // Changes the stored state only. The device gets the font when ApplyFontScale runs, as in
  // DefaultFontCommand.
  LogFont f;  // Arial 15, normal weight, proof quality, variable pitch, roman
  View().gFontState.drawing = f;
  View().gFontState.fontSize = 18;
  View().gFontState.baseHeight = 18;
  View().gFontState.vertical = 0;
  View().gFontState.fontScale = static_cast<float>(View().gDrawScale.y);
  View().gFontState.userFont = 0;
  View().gFontState.saved = f;
  View().gFontState.savedAvailable = 0;
  View().gFontState.defaultFont = 1;
}

// Returns to horizontal text at size 18, the size at which the font is exactly baseHeight high
// before scaling. A baseHeight of 18 at scale 0.5 gives 9.5, cut to a height of 9.
void ApplyFontScale() {
  View().gFontState.fontSize = 18;
  View().gFontState.vertical = 0;
  View().gFontState.fontScale = FactoredScale();
  View().gFontState.drawing.height = static_cast<int>(View().gFontState.baseHeight * View().gFontState.fontScale + 0.5);
  View().gFontState.drawing.escapement = 0;
  View().gFontState.drawing.orientation = 0;
  CreateDrawingFont();
}

void CreateDrawingFont() {
  if (!View().gDrawDC) return;
  ReleaseFont();
  if (!View().gDrawDC->SetFont(ToFontSpec(View().gFontState.drawing))) {
    // After a failure the character sizes of the previous font stay in force and created stays 0.
    ErrorBox(0, "Cannot load font %s", View().gFontState.drawing.faceName);
    return;
  }
  View().gFontState.created = 1;
  int h;
  int w;
  int size = View().gFontState.fontSize;
  if (View().gOutputMode == kOutputMetafile) {
    // Pictures cannot measure their text: sizes follow the picture.
    int hd = size > 0 ? 1188 / size : 0;
    int wd = size > 0 ? 1584 / size : 0;
    h = hd != 0 ? View().gDrawState.deviceHeight / hd : View().gFontState.drawing.height;
    w = wd != 0 ? View().gDrawState.deviceWidth / wd : View().gFontState.drawing.height / 2;
  } else {
    qv::FontMetrics m = View().gDrawDC->Metrics();
    h = m.height;
    w = m.averageWidth;
  }
  View().gFontState.charHeight = h;
  View().gFontState.charWidth = w;
  // Keeps the character size in schematic units as well. Where the device height and the y scale
  // are both negative the signs cancel and the result is positive.
  View().gFontState.charHeightSch = View().gDrawScale.y != 0 ? static_cast<int>(h / View().gDrawScale.y) : 0;
  View().gFontState.charWidthSch = View().gDrawScale.x != 0 ? static_cast<int>(w / View().gDrawScale.x) : 0;
}

void SetFontSize(int size) {
  // The stored scale includes the picture factor but is compared with the plain y scale, so
  // metafile and bitmap output create the font anew on each call, even for the same size.
  if (size == View().gFontState.fontSize && View().gFontState.fontScale == static_cast<float>(View().gDrawScale.y)) return;
  View().gFontState.fontSize = size;
  View().gFontState.fontScale = FactoredScale();
  // The first division is in whole numbers: baseHeight 20 at size 10 gives 200 / 18 = 11, and a
  // scale of 2 then makes it 22.
  View().gFontState.drawing.height =
      static_cast<int>((View().gFontState.baseHeight * size / 18) * View().gFontState.fontScale + 0.5);
  CreateDrawingFont();
}

// Escapement is in tenths of a degree, so 900 is text running upwards. ApplyFontScale sets it back
// to horizontal, so upward text must be asked for again after it.
void SetFontVertical(int flag) {
  int v = flag ? 1 : 0;
  if (v == View().gFontState.vertical) return;
  View().gFontState.vertical = v;
  View().gFontState.drawing.escapement = v ? 900 : 0;
  View().gFontState.drawing.orientation = v ? 900 : 0;
  CreateDrawingFont();
}

void ReleaseFont() {
  // The target keeps whatever font it was last given; only our claim on it ends.
  View().gFontState.created = 0;
}

void ResetFontMetrics() {
  View().gFontState.referenceSize = 18;
  SetFontSize(18);
}

// A symbol scale of 2 gives size 36, twice the reference size set by ResetFontMetrics.
void ResetPartFont() { SetFontSize(Doc().gSymbolScale * View().gFontState.referenceSize); }

void SetFontChooser(FontChooser chooser) { gFontChooser = chooser; }

int ChooseDrawingFont(void* owner) {
  // The dialog works on the device height of the drawing font, so the font is first brought to
  // size 18, where that height corresponds to baseHeight.
  SetFontSize(18);
  if (!gFontChooser) return 0;
  LogFont chosen = View().gFontState.drawing;
  if (!gFontChooser(owner, &chosen)) return 0;
  View().gFontState.saved = chosen;
  View().gFontState.drawing = chosen;
  View().gFontState.defaultFont = 0;
  float scale = View().gFontState.fontScale != 0 ? View().gFontState.fontScale : 1.0f;
  // Takes the zoom back out of the chosen device height: -24 at scale 2 gives a baseHeight of 12.
  // The magnitude is used because a font height may be negative.
  View().gFontState.baseHeight = static_cast<int>(std::fabs(chosen.height / scale) + 0.5);
  ApplyFontScale();
  View().gFontState.userFont = -1;
  InvalidateSheet();
  return 1;
}

void DefaultFontCommand() {
  ResetDefaultFont();
  ApplyFontScale();
  InvalidateSheet();
}

void WriteFontSettings(const char* iniPath, const char* section) {
  const LogFont& f = View().gFontState.drawing;
  char size[128];
  char options[128];
  // The height written is baseHeight, not the device height, so it does not depend on the zoom at
  // the time. The angles come from the saved font, because SetFontVertical changes those of the
  // drawing font.
  std::snprintf(size, sizeof size, "%d %d %d %d %d", View().gFontState.baseHeight, f.width, View().gFontState.saved.escapement,
                View().gFontState.saved.orientation, f.weight);
  std::snprintf(options, sizeof options, "%d %d %d %d %d %d %d %d", f.italic, f.underline, f.strikeOut, f.charSet,
                f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily);
  qv::IniDocument ini;
  ini.Load(iniPath);
  // ReadFontSettings stops at the word DEFAULT and leaves savedAvailable at 0, so ApplySavedFont
  // then changes nothing.
  ini.Set(section, "LastFontName", std::string(View().gFontState.defaultFont ? "DEFAULT" : f.faceName));
  ini.Set(section, "LastFontSize", std::string(size));
  ini.Set(section, "LastFontOptions", std::string(options));
  ini.Save(iniPath);
}

// Fills the saved font only; ApplySavedFont has to follow before anything is drawn with it. A
// missing or empty name counts as the default font.
void ReadFontSettings(const char* iniPath, const char* section) {
  View().gFontState.savedAvailable = 0;
  qv::IniDocument ini;
  ini.Load(iniPath);
  std::string name = ini.GetString(section, "LastFontName", "DEFAULT", 256);
  if (name.empty() || strcasecmp(name.c_str(), "DEFAULT") == 0) return;
  LogFont& s = View().gFontState.saved;
  CopyFace(&s, name.c_str());
  std::string size = ini.GetString(section, "LastFontSize", "");
  if (!size.empty()) {
    // The array starts with the present values, so a line with fewer than five numbers leaves the
    // remaining fields as they were.
    int v[5] = {s.height, s.width, s.escapement, s.orientation, s.weight};
    std::sscanf(size.c_str(), "%d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4]);
    s.height = v[0];
    s.width = v[1];
    s.escapement = v[2];
    s.orientation = v[3];
    s.weight = v[4];
  }
  std::string options = ini.GetString(section, "LastFontOptions", "");
  if (!options.empty()) {
    // Underline, strike-out and the two precisions are written for the
    // record only; a restored font never takes them.
    int v[8] = {s.italic, s.underline, s.strikeOut, s.charSet, s.outPrecision, s.clipPrecision, s.quality,
                s.pitchAndFamily};
    std::sscanf(options.c_str(), "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                &v[7]);
    s.italic = static_cast<std::uint8_t>(v[0]);
    s.charSet = static_cast<std::uint8_t>(v[3]);
    s.quality = static_cast<std::uint8_t>(v[6]);
    s.pitchAndFamily = static_cast<std::uint8_t>(v[7]);
  }
  View().gFontState.savedAvailable = 1;
}

void ApplySavedFont() {
  if (!View().gFontState.savedAvailable) return;
  View().gFontState.drawing = View().gFontState.saved;
  // The height read from the settings is a baseHeight, free of any zoom, and ApplyFontScale turns
  // it into the device height.
  View().gFontState.baseHeight = View().gFontState.saved.height;
  ApplyFontScale();
  View().gFontState.userFont = -1;
  View().gFontState.defaultFont = 0;
}

// ---- Pens ----

void SetPen(int style, int width, int colour) {
  // Style 10 is taken as 0. An argument out of range leaves its part of the pen alone: SetPen(-1,
  // 3, -1) changes just the width. The pen is created anew even when nothing changed.
  if (style == 10) style = 0;
  if (style >= 0 && style <= 5) View().gPenState.style = style;
  if (width >= 1 && width <= 50) View().gPenState.width = width;
  if (colour >= 0 && colour < kColourCount) View().gPenState.colour = colour;
  CreateDrawingPen();
}

void SetPenStyle(int style) {
  // An unchanged style returns early, also after ReleasePen; SetPen or CreateDrawingPen puts the
  // pen back on the device in that case.
  if (style == View().gPenState.style || style < 0 || style > 5) return;
  View().gPenState.style = style;
  CreateDrawingPen();
}

void SetPenWidth(int width) {
  if (width == View().gPenState.width || width < 1 || width > 50) return;
  View().gPenState.width = width;
  CreateDrawingPen();
}

void SetPenColour(int colour) {
  if (colour == View().gPenState.colour || colour < 0 || colour >= kColourCount) return;
  View().gPenState.colour = colour;
  CreateDrawingPen();
}

void CreateDrawingPen() {
  // Without a device the style, width and colour are still remembered, and the next call with a
  // device applies them.
  if (!View().gDrawDC) return;
  // The new pen replaces ours at once; no stock pen in between.
  View().gDrawDC->SetPen({static_cast<qv::PenStyle>(View().gPenState.style), View().gPenState.width, GetDrawColour(View().gPenState.colour)});
  View().gPenState.created = 1;
}

void ReleasePen() {
  if (!View().gPenState.created) return;
  View().gPenState.created = 0;
  // Back to the device's stock pen.
  if (View().gDrawDC) View().gDrawDC->SetPen(qv::PenSpec{});
}

// The result depends on the output: width 2 becomes 10 on a 600 dpi printer, and 18 in a metafile
// 3000 high unless the sheet code is 4 or 5, where it is 6. The screen keeps the width, raised to
// at least 1.
int ScalePenWidth(int width) {
  if (width < 1) width = 1;
  int h = std::abs(View().gDrawState.deviceHeight);
  int code = SheetSizeCode();
  switch (View().gOutputMode) {
    case kOutputPrinter: {
      int r = View().gDrawState.printerResolution;
      width *= r >= 1200 ? 9 : r >= 600 ? 5 : 3;
      // A configured printer pen width replaces the scaled one, so all lines scaled here come out
      // equally wide.
      if (View().gDrawState.printerPenWidth > 0) width = View().gDrawState.printerPenWidth;
      return width;
    }
    case kOutputMetafile:
      if (code == 4 || code == 5) return width * (h > 8000 ? 6 : 3);
      return width * (h > 6000 ? 16 : h > 2000 ? 9 : 6);
    case kOutputBitmap:
      if (code == 0 || code == 1) return width * (h > 6000 ? 9 : h > 3000 ? 5 : h > 480 ? 3 : 1);
      if (code == 4) return width * (h > 8000 ? 5 : h > 2000 ? 3 : 1);
      if (code == 5) return width * (h > 12000 ? 5 : h > 2000 ? 3 : 1);
      return width * (h > 6000 ? 5 : h > 2000 ? 3 : 1);
    default: return width;
  }
}

// ---- Text ----

void SetTextAlignment(int h, int v) {
  // Only stores the alignment; it reaches the device with the next text. A value out of range
  // leaves that direction unchanged, so -1 can be passed to set just the other one.
  if (h >= 0 && h <= 2) View().gTextAlign.h = h;
  if (v >= 0 && v <= 2) View().gTextAlign.v = v;
}

void SetTextColour(int index) {
  if (View().gDrawDC) View().gDrawDC->SetTextColour(GetDrawColour(index));
}

void SetTextColours(int text, int background) {
  if (!View().gDrawDC) return;
  View().gDrawDC->SetTextColour(GetDrawColour(text));
  View().gDrawDC->SetTextBackground(GetDrawColour(background));
  // The opaque background stays on for later texts until SetOpaqueText(0) is called.
  View().gDrawDC->SetOpaqueText(true);
}

namespace {

// Where DrawTextAt puts text at schematic point (x, y), on the device, with
// the alignment applied.
qv::DevicePoint TextPointOf(int x, int y) {
  // For base-line text the shift is four tenths of the character height: 20 device units high
  // moves the point by 8.
  qv::DevicePoint p;
  SchematicToDevice(x, y, &p.x, &p.y);
  ApplyTextAlignment();
  // Base-line text is centred on its point. Upward text gets no shift: the
  // part texts that use it centre themselves.
  if (!View().gFontState.vertical && View().gTextAlign.v == 1) p.y += View().gFontState.charHeight * 4 / 10;
  return p;
}

}  // namespace

void DrawTextAt(int x, int y, const char* text) {
  if (!View().gDrawDC || !text) return;
  const qv::DevicePoint p = TextPointOf(x, y);
  // The noted point is the final device point, shift included, and the alignment is already on the
  // device, where NotePageText reads it.
  NotePageText(p.x, p.y, text);
  View().gDrawDC->DrawText(p.x, p.y, text);
}

void DrawTextAtCurrent(const char* text) {
  if (!View().gDrawDC || !text) return;
  ApplyTextAlignment();
  // The position is read before drawing, so that the noted box begins where the text does.
  const qv::DevicePoint at = View().gDrawDC->CurrentPosition();
  NotePageText(at.x, at.y, text);
  View().gDrawDC->DrawTextAtCurrent(text);
}

void BeginPageTexts() {
  View().gDrawState.pageTexts.clear();
  View().gDrawState.notingPageTexts = true;
}

void NotePageText(int x, int y, std::string_view text) {
  if (!View().gDrawState.notingPageTexts || text.empty() || !View().gDrawDC) return;
  int sx = 0, sy = 0;
  // The boxes are kept in schematic units, so the device point is converted back.
  DeviceToSchematic(x, y, &sx, &sy);
  const qv::DrawTarget* dc = View().gDrawDC;
  // Brings any angle into 0 to 3599 before comparing: -2700 and 4500 both count as 900.
  const bool upwards = (dc->Font().escapement % 3600 + 3600) % 3600 == 900;
  View().gDrawState.pageTexts.push_back(EstimatedTextBox(sx, sy, text.size(), dc->HAlign(), dc->VAlign(), upwards));
}

// Empties the list as well, so whatever needs the boxes must read them before this call.
void EndPageTexts() {
  View().gDrawState.notingPageTexts = false;
  View().gDrawState.pageTexts.clear();
}

// Answers 0 for a null or empty text. A metafile or a missing device answers 1 with both sizes 0,
// so a result of 1 does not promise a measured size.
int MeasureText(const char* text, int* w, int* h) {
  *w = 0;
  *h = 0;
  if (!text || !*text) return 0;
  if (View().gOutputMode == kOutputMetafile || !View().gDrawDC) return 1;
  View().gDrawDC->SetTextAlign(qv::TextHAlign::Left, qv::TextVAlign::Top);
  // Lines are separated by line breaks; each is one cell high.
  int width = 0;
  int height = 0;
  int lineHeight = View().gDrawDC->Metrics().height;
  std::string_view all(text);
  std::size_t start = 0;
  // The widest line sets the width, and a line break at the end counts one more line: "A\n" is two
  // cells high. The carriage return of a "\r\n" pair is dropped before measuring.
  while (true) {
    std::size_t end = all.find('\n', start);
    std::string_view line = all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int lw = line.empty() ? 0 : View().gDrawDC->TextExtent(line).width;
    if (lw > width) width = lw;
    height += lineHeight;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  DeviceToSchematicDX(width, w);
  DeviceToSchematicDY(height, h);
  return 1;
}

// ---- Sheet and defaults ----

void SetDefaultColours() {
  // Starts from the built-in colours, so an override that is withdrawn leaves no trace. A negative
  // override means none.
  View().gDrawColours = DrawColourSlots{};
  const ColourOverrides& o = View().gDrawState.overrides;
  if (o.wire >= 0) View().gDrawColours.wires = o.wire;
  if (o.symbol >= 0) View().gDrawColours.parts = o.symbol;
  if (o.junction >= 0) View().gDrawColours.junctions = o.junction;
  if (o.label >= 0) View().gDrawColours.labels = o.label;
  if (o.text >= 0) View().gDrawColours.text = o.text;
}

void SetDrawingDefaults() {
  SetDefaultColours();
  SetSheetSize();
  // Zoom and scale are set together because one is the reciprocal of the other, as
  // UpdateViewExtents computes it.
  View().gDrawState.zoomX = 1.0;
  View().gDrawState.zoomY = 1.0;
  View().gDrawScale = {1.0, 1.0};
  View().gViewOrigin = {0, 0};
  ClearMarkerData();
}
