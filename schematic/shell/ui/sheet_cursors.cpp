/*
 * Supplies the mouse pointers of the drawing sheet, either stock cursors or small pictures drawn
 * here. SheetCursorFor makes each pointer on first request through Make and keeps it for later
 * calls. The drawn ones share one path: a shape function paints into a transparent image, which
 * then becomes a cursor with its hot spot.
 */
#include "schematic/shell/ui/sheet_cursors.h"

#include <wx/graphics.h>
#include <wx/image.h>

#include <initializer_list>
#include <map>
#include <memory>

namespace {

constexpr int kSize = 32;

// A pointer drawn on a transparent 32 x 32 picture; draw gets the context.
template <typename Draw>
wxCursor Drawn(int hotX, int hotY, Draw draw) {
  wxImage image(kSize, kSize);
  image.InitAlpha();
  // A fresh alpha channel is opaque; without clearing all 32 * 32 = 1024 values the pointer would
  // be a black square.
  std::fill_n(image.GetAlpha(), kSize * kSize, 0);
  {
    // The context copies its drawing back into the image when it is destroyed, so this block has
    // to end before the cursor is made from the image.
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (gc) draw(*gc);
  }
  // The conversion to wxCursor reads the hot spot from these options, so they are set first.
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
  image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
  return wxCursor(image);
}

wxGraphicsPen PenOf(wxGraphicsContext& gc, const wxColour& c, double w) {
  return gc.CreatePen(wxGraphicsPenInfo(c).Width(w));
}

// The outline through the points, closed back to the first.
wxGraphicsPath ClosedPath(wxGraphicsContext& gc, std::initializer_list<wxPoint2DDouble> points) {
  wxGraphicsPath path = gc.CreatePath();
  bool first = true;
  for (const wxPoint2DDouble& p : points) {
    if (first)
      path.MoveToPoint(p);
    else
      path.AddLineToPoint(p);
    first = false;
  }
  // Adds the last edge: five points give five sides.
  path.CloseSubpath();
  return path;
}

// A pencil whose point is at the lower left corner.
wxCursor Pencil(const wxColour& body) {
  return Drawn(1, 30, [&](wxGraphicsContext& gc) {
    // The first point, (1, 30), is the tip and also the hot spot, so clicks land where the pencil
    // points. Changing one means changing the other.
    wxGraphicsPath path = ClosedPath(gc, {{1, 30}, {4, 21}, {21, 4}, {27, 10}, {10, 27}});
    gc.SetPen(PenOf(gc, *wxBLACK, 1.5));
    gc.SetBrush(gc.CreateBrush(wxBrush(body)));
    gc.DrawPath(path);
    // Separates the sharpened end from the coloured body.
    gc.StrokeLine(4, 21, 10, 27);
    gc.SetPen(PenOf(gc, *wxBLACK, 2.5));
    gc.StrokeLine(1, 30, 3, 28);
  });
}

wxCursor CrossWithBox() {
  return Drawn(15, 15, [](wxGraphicsContext& gc) {
    // A white cross 3 wide goes under the black one 1 wide, leaving a light rim that keeps it
    // visible on dark ground. The order matters, since the wider stroke would cover the thin one.
    gc.SetPen(PenOf(gc, *wxWHITE, 3));
    gc.StrokeLine(15, 2, 15, 28);
    gc.StrokeLine(2, 15, 28, 15);
    gc.SetPen(PenOf(gc, *wxBLACK, 1));
    gc.StrokeLine(15, 2, 15, 28);
    gc.StrokeLine(2, 15, 28, 15);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRectangle(19, 19, 10, 8);
  });
}

wxCursor ArrowWithBox() {
  return Drawn(1, 1, [](wxGraphicsContext& gc) {
    // The arrow's tip at (1, 1) is the hot spot.
    wxGraphicsPath arrow = ClosedPath(gc, {{1, 1}, {1, 19}, {6, 14}, {10, 22}, {13, 21}, {9, 13}, {15, 13}});
    gc.SetPen(PenOf(gc, *wxBLACK, 1));
    gc.SetBrush(gc.CreateBrush(*wxWHITE_BRUSH));
    gc.DrawPath(arrow);
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(*wxBLACK).Width(1).Style(wxPENSTYLE_SHORT_DASH)));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.DrawRectangle(16, 18, 13, 10);
  });
}

wxCursor Make(SheetCursor cursor) {
  switch (cursor) {
    case SheetCursor::Arrow: return wxCursor(wxCURSOR_ARROW);
    case SheetCursor::Wait: return wxCursor(wxCURSOR_WAIT);
    case SheetCursor::SizeWestEast: return wxCursor(wxCURSOR_SIZEWE);
    case SheetCursor::SizeNorthSouth: return wxCursor(wxCURSOR_SIZENS);
    case SheetCursor::Cross: return wxCursor(wxCURSOR_CROSS);
    case SheetCursor::IBeam: return wxCursor(wxCURSOR_IBEAM);
    case SheetCursor::UpArrow: return wxCursor(wxCURSOR_ARROW);
    case SheetCursor::WirePen: return Pencil(wxColour(90, 140, 230));
    case SheetCursor::Rectangle: return CrossWithBox();
    case SheetCursor::Select: return ArrowWithBox();
    case SheetCursor::Move: return wxCursor(wxCURSOR_SIZING);
    case SheetCursor::Pen2: return Pencil(wxColour(240, 190, 40));
    case SheetCursor::ArrowRight: return wxCursor(wxCURSOR_RIGHT_ARROW);
  }
  // Reached only by a value that none of the cases names.
  return wxCursor(wxCURSOR_ARROW);
}

}  // namespace

// The reference stays valid as the cache grows, because std::map does not move its entries.
// Cursors are made on request, not at program load, as wxWidgets must be running by then.
const wxCursor& SheetCursorFor(SheetCursor cursor) {
  static std::map<SheetCursor, wxCursor> made;
  auto it = made.find(cursor);
  if (it == made.end()) it = made.emplace(cursor, Make(cursor)).first;
  return it->second;
}
