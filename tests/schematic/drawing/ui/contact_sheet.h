// A contact sheet of symbols for review: parts laid out in cells under
// headings, drawn as the sheet draws parts through the wx target into one
// bitmap, and the ink each part left inside its box.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ui/wx_draw_target.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/drawing/part_drawing.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"

struct ContactSheetCell {
  PartRecord* part;
  std::string name;
  int cellX, cellY;  // top-left corner of the cell
};

struct ContactSheet {
  int cell = 256;  // cell side in schematic units
  int width = 0;
  int height = 0;
  int headingFontSize = 20;
  int nameFontSize = 14;
  int headingDrop = 36;  // from a heading's top to its text
  std::vector<ContactSheetCell> cells{};
  std::vector<std::pair<std::string, int>> headings{};  // text and top
};


namespace contact_sheet_detail {

inline void DrawCells(const ContactSheet& sheet) {
  View().gDrawDC->Clear(GetDrawColour(View().gDrawColours.background));
  SetPen(0, 1, 7);
  for (const ContactSheetCell& c : sheet.cells) {
    MoveToSchematic(c.cellX, c.cellY);
    LineToSchematic(c.cellX + sheet.cell, c.cellY);
    LineToSchematic(c.cellX + sheet.cell, c.cellY + sheet.cell);
    LineToSchematic(c.cellX, c.cellY + sheet.cell);
    LineToSchematic(c.cellX, c.cellY);
  }
  SetFontSize(sheet.headingFontSize);
  SetTextColour(View().gDrawColours.frame);
  SetTextAlignment(0, 0);
  for (const auto& [title, y] : sheet.headings) DrawTextAt(16, y + sheet.headingDrop, title.c_str());
  for (const ContactSheetCell& c : sheet.cells) {
    SetFontSize(sheet.nameFontSize);
    SetTextColour(2);
    SetTextAlignment(1, 0);
    DrawTextAt(c.cellX + sheet.cell / 2, c.cellY + sheet.cell - 6, c.name.c_str());
    DrawPart(c.part, 0);
  }
  ReleasePen();
  ReleaseFont();
}

}  // namespace contact_sheet_detail

// Draws the sheet at its size into a 24-bit bitmap.
inline wxBitmap DrawContactSheet(const ContactSheet& sheet) {
  wxBitmap bmp(sheet.width, sheet.height, 24);
  wxMemoryDC dc(bmp);
  {
    qv::WxDrawTarget target(dc, {qv::DeviceKind::Bitmap, false, true});
    View().gDrawDC = &target;
    SetOutputMapping(sheet.width, sheet.height, kOutputBitmap);
    View().gSheetExtent.width = sheet.width;
    View().gSheetExtent.height = sheet.height;
    UpdateViewExtents();
    contact_sheet_detail::DrawCells(sheet);
    View().gDrawDC = nullptr;
  }
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

// The dark pixels inside each part's box, in the order of the cells.
inline std::vector<int> ContactSheetInk(const wxBitmap& bitmap, const ContactSheet& sheet) {
  const wxImage img = bitmap.ConvertToImage();
  std::vector<int> ink;
  for (const ContactSheetCell& c : sheet.cells) {
    const PartRecord* p = c.part;
    int n = 0;
    for (int y = p->y + p->box.y1; y <= p->y + p->box.y2; ++y)
      for (int x = p->x + p->box.x1; x <= p->x + p->box.x2; ++x)
        if (x >= 0 && y >= 0 && x < sheet.width && y < sheet.height && img.GetRed(x, y) < 80 &&
            img.GetGreen(x, y) < 80 && img.GetBlue(x, y) < 80)
          ++n;
    ink.push_back(n);
  }
  return ink;
}
