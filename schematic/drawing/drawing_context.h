// The drawing context of the schematic editor: where every sheet, part, wire
// and text is drawn, in which colours, with which pen and font, and how
// schematic units map to the device.
//
// One context serves the screen, the printer, metafile pictures and bitmap
// pictures; the differences between those outputs (colours, pen widths, font
// sizes, text measurement) are settled here. The device is a qv::DrawTarget;
// the paint that owns it puts it into gDrawDC and sets the output mode with
// SetOutputMapping before anything is drawn. The state itself lives in the
// view object (schematic/model/schematic_state.h), its types in
// schematic/model/view_types.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/draw_target.h"
#include "schematic/model/sheet_grid.h"
#include "schematic/model/view_types.h"

// The sixteen drawing colours: red, green, blue of each colour index.
constexpr int kColourCount = 16;
extern const int ColourTable[kColourCount][3];

// Colours and coordinates.
qv::DrawColour GetDrawColour(int index);
void SchematicToDevice(int x, int y, int* dx, int* dy);
void DeviceToSchematic(int dx, int dy, int* x, int* y);
void SchematicToDeviceDX(int d, int* out);
void SchematicToDeviceDY(int d, int* out);
void DeviceToSchematicDX(int d, int* out);
void DeviceToSchematicDY(int d, int* out);
void MoveToSchematic(int x, int y);
void LineToSchematic(int x, int y);
void DrawDot(int dx, int dy, int r);
void SetOpaqueText(int flag);
void DrawGridDots();

// Paint set-up (the paint of the drawing window, printing and the picture
// exports call these after putting their device into gDrawDC).
void SetOutputMapping(int width, int height, int mode);
void UpdateViewExtents();

// Fonts.
void ResetDefaultFont();
void ApplyFontScale();
void CreateDrawingFont();
void SetFontSize(int size);
void SetFontVertical(int flag);
void ReleaseFont();
void ResetFontMetrics();
void ResetPartFont();
// Options > Choose Font: the font dialog (installed by the program) on the
// drawing font; 1 when a font was chosen.
int ChooseDrawingFont(void* owner);
void DefaultFontCommand();
// The font dialog: shows font (a device height in height) and answers true
// with the choice in it; false for Cancel or a dialog that cannot be shown.
using FontChooser = bool (*)(void* owner, LogFont* font);
void SetFontChooser(FontChooser chooser);
void WriteFontSettings(const char* iniPath, const char* section);
void ReadFontSettings(const char* iniPath, const char* section);
void ApplySavedFont();

// Pens.
void SetPen(int style, int width, int colour);
void SetPenStyle(int style);
void SetPenWidth(int width);
void SetPenColour(int colour);
void CreateDrawingPen();
void ReleasePen();
int ScalePenWidth(int width);

// Text.
void SetTextAlignment(int h, int v);
void SetTextColour(int index);
void SetTextColours(int text, int background);
void DrawTextAt(int x, int y, const char* text);
void DrawTextAtCurrent(const char* text);
int MeasureText(const char* text, int* w, int* h);
// The texts of the page drawn while a paint notes them (DrawingState::
// pageTexts): from BeginPageTexts to EndPageTexts.
void BeginPageTexts();
void NotePageText(int x, int y, std::string_view text);
void EndPageTexts();

// Sheet and defaults.
void SetDefaultColours();
void SetDrawingDefaults();
