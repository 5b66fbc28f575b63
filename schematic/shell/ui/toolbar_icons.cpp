/*
 * Draws the toolbar pictures from shapes given on a 16 by 16 grid, which the Icon helper scales to
 * the pixel size asked for. ToolbarIconBundle asks DrawToolbarIcon for 16 and 24 pixels; that
 * function sets up a transparent image, lets DrawIcon paint into it and turns it into a bitmap.
 * Print at 16 pixels is the exception and is built from rows of colour letters. Pen and brush stay
 * set in the graphics context between calls, and later shapes cover earlier ones, so the order of
 * calls within a picture matters.
 */
#include "schematic/shell/ui/toolbar_icons.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/ui/icon_painter.h"

namespace {

// The suite's tool bar colours, so the editor's bar matches the other
// programs'; a few tints of the editor's own go with them.
wxColour SuiteColour(char letter) {
  // A letter missing from the suite's table gives black rather than an error, so a mistyped letter
  // shows up only in the picture.
  for (const qv::IconColour& c : qv::SuiteIconColours())
    if (c.letter == letter) return wxColour(c.red, c.green, c.blue);
  return wxColour(0, 0, 0);
}

// These colours are filled in during static initialisation, before main, so SuiteIconColours has
// to work that early. Letters are case-sensitive: 'y' and 'Y' are two different yellows.
const wxColour kInk = SuiteColour('k');
const wxColour kPaper = SuiteColour('w');
const wxColour kPaperShade = SuiteColour('l');
const wxColour kBlue = SuiteColour('b');
const wxColour kLightBlue(160, 196, 240);
const wxColour kGreen = SuiteColour('G');
const wxColour kRed = SuiteColour('r');
const wxColour kYellow = SuiteColour('y');
const wxColour kYellowShade = SuiteColour('Y');
const wxColour kBrown(150, 104, 60);
const wxColour kGrey = SuiteColour('g');

// The Print button at its own size shows the printer every program of the
// suite shows, over the editor's tray with a printed sheet coming out.
constexpr const char* kPrinterTray[] = {
    ".kllkkkkkkkkllk.",
    ".kllkwwwwwwkllk.",
    ".kkkkwwwwwwkkkk.",
    "....kwggggwk....",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
};
// The letter rows are one letter to a pixel and cannot be scaled, so they serve this size alone.
constexpr int kLetterIconSize = 16;

// Draws on a 16 x 16 grid whatever the pixel size.
class Icon {
 public:
  // Size 24 gives a scale of 1.5, so grid point 8 lands on pixel 12. The context is borrowed and
  // must outlive the Icon.
  Icon(wxGraphicsContext* gc, int size) : gc_(gc), s_(size / 16.0) {
    gc_->SetAntialiasMode(wxANTIALIAS_DEFAULT);
  }
  double S(double v) const { return v * s_; }
  void Pen(const wxColour& c, double width = 1.0) {
    // Widths scale with the picture but never drop below one pixel: 1.4 becomes 2.1 at size 24,
    // while a width of 0.8 at size 16 would be raised to 1.
    gc_->SetPen(gc_->CreatePen(wxGraphicsPenInfo(c).Width(std::max(1.0, S(width)))));
  }
  void NoPen() { gc_->SetPen(*wxTRANSPARENT_PEN); }
  void Brush(const wxColour& c) { gc_->SetBrush(gc_->CreateBrush(wxBrush(c))); }
  void NoBrush() { gc_->SetBrush(*wxTRANSPARENT_BRUSH); }
  void Rect(double x, double y, double w, double h) { gc_->DrawRectangle(S(x), S(y), S(w), S(h)); }
  void RoundRect(double x, double y, double w, double h, double r) {
    gc_->DrawRoundedRectangle(S(x), S(y), S(w), S(h), S(r));
  }
  void Ellipse(double x, double y, double w, double h) { gc_->DrawEllipse(S(x), S(y), S(w), S(h)); }
  void Line(double x1, double y1, double x2, double y2) { gc_->StrokeLine(S(x1), S(y1), S(x2), S(y2)); }
  // Fills with the current brush and outlines with the current pen. With close false the last edge
  // is not stroked, but the area is still filled, so an open line needs NoBrush first.
  void Poly(std::initializer_list<wxPoint2DDouble> points, bool close = true) {
    wxGraphicsPath path = gc_->CreatePath();
    bool first = true;
    for (const wxPoint2DDouble& p : points) {
      if (first)
        path.MoveToPoint(S(p.m_x), S(p.m_y));
      else
        path.AddLineToPoint(S(p.m_x), S(p.m_y));
      first = false;
    }
    if (close) path.CloseSubpath();
    gc_->DrawPath(path);
  }
  void Text(const wxString& text, double cx, double cy, double height, const wxColour& c, bool bold = true) {
    // The height is cut to whole pixels and kept at 6 or more: 7 grid units at size 24 are 10.5,
    // so 10. The width of 0 leaves the letter width to the font.
    wxFont font(wxFontInfo(wxSize(0, std::max(6, static_cast<int>(S(height))))).Family(wxFONTFAMILY_SWISS).Bold(bold));
    gc_->SetFont(font, c);
    double w = 0, h = 0;
    gc_->GetTextExtent(text, &w, &h);
    // The measured extent is already in pixels, so only the centre is scaled before half the text
    // size is taken off.
    gc_->DrawText(text, S(cx) - w / 2, S(cy) - h / 2);
  }

 private:
  wxGraphicsContext* gc_;
  double s_;
};

// A sheet with its top right corner folded over by 3 units. It leaves the ink pen and the shade
// brush set, so a caller that draws on must choose its own.
void Page(Icon& g, double x, double y, double w, double h) {
  g.Pen(kInk);
  g.Brush(kPaper);
  g.Poly({{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}});
  g.Brush(kPaperShade);
  g.Poly({{x + w - 3, y}, {x + w - 3, y + 3}, {x + w, y + 3}});
}

// A positive sign draws a plus, a negative one a minus, and zero leaves the lens empty.
void Magnifier(Icon& g, int sign) {
  g.Pen(kInk, 2.2);
  // The handle starts about 5.2 units from the lens centre at (6.5, 6.5), just outside the radius
  // of 5; the stroke widths close the gap.
  g.Line(10.2, 10.2, 14.5, 14.5);
  g.Pen(kInk, 1.2);
  g.Brush(wxColour(225, 238, 252));
  g.Ellipse(1.5, 1.5, 10, 10);
  g.Pen(kBlue, 1.6);
  if (sign != 0) g.Line(4, 6.5, 9, 6.5);
  if (sign > 0) g.Line(6.5, 4, 6.5, 9);
}

void DrawIcon(Icon& g, ToolbarPicture picture) {
  switch (picture) {
    case ToolbarPicture::New:
      Page(g, 3, 1.5, 10, 13);
      g.Pen(kGreen, 1.6);
      g.Line(11, 9.5, 11, 14.5);
      g.Line(8.5, 12, 13.5, 12);
      break;
    case ToolbarPicture::Open:
      g.Pen(kInk);
      g.Brush(kYellowShade);
      g.Poly({{1, 3}, {6, 3}, {7.5, 4.5}, {14, 4.5}, {14, 13.5}, {1, 13.5}});
      g.Brush(kYellow);
      // The front flap comes second and overlaps the back of the folder, starting from the same
      // bottom left corner.
      g.Poly({{3.5, 7}, {15.5, 7}, {13.5, 13.5}, {1, 13.5}});
      break;
    case ToolbarPicture::Save:
      g.Pen(kInk);
      g.Brush(kBlue);
      g.Poly({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
      g.Brush(kPaper);
      g.Rect(4, 1.5, 8, 5);
      g.Brush(kLightBlue);
      g.Rect(4, 9.5, 8, 5);
      // Without an outline the slot keeps its exact 2 by 3 units.
      g.NoPen();
      g.Brush(kInk);
      g.Rect(9, 2.5, 2, 3);
      break;
    case ToolbarPicture::Print:
      // The larger set: the same printer drawn to scale.
      g.Pen(kInk);
      g.Brush(kPaper);
      g.Rect(4, 1.5, 8, 5);
      g.Brush(kPaperShade);
      g.RoundRect(1.5, 6, 13, 6, 1);
      g.Brush(kPaper);
      g.Rect(4, 10, 8, 4.5);
      g.Pen(kGrey);
      g.Line(5.5, 12, 10.5, 12);
      g.NoPen();
      g.Brush(kGreen);
      g.Ellipse(11.5, 7.2, 1.6, 1.6);
      break;
    case ToolbarPicture::Cut:
      g.Pen(kInk, 1.3);
      // The blade ends at (10.5, 10), which is 1.5 across and 2 up from the centre (12, 12) of the
      // right ring, exactly its radius of 2.5. The other blade meets the left ring in the same
      // way, so moving one needs the other moved too.
      g.Line(4.5, 1.5, 10.5, 10);
      g.Line(11.5, 1.5, 5.5, 10);
      g.Pen(kRed, 1.4);
      g.NoBrush();
      g.Ellipse(1.5, 9.5, 5, 5);
      g.Ellipse(9.5, 9.5, 5, 5);
      break;
    case ToolbarPicture::Copy:
      Page(g, 1.5, 1.5, 9, 10);
      // Drawn second, so that it hides part of the first sheet.
      Page(g, 5.5, 4.5, 9, 10);
      break;
    case ToolbarPicture::Paste:
      g.Pen(kInk);
      g.Brush(kBrown);
      g.RoundRect(2, 2.5, 10, 12, 1);
      Page(g, 6.5, 6, 8, 9);
      g.Pen(kInk);
      g.Brush(kGrey);
      g.RoundRect(4.5, 1, 5, 3, 0.8);
      break;
    case ToolbarPicture::Find:
      Page(g, 1.5, 1.5, 9, 12);
      g.Pen(kInk, 2.0);
      // The handle begins inside the circle drawn below, whose fill then hides that end.
      g.Line(11, 11, 14.5, 14.5);
      g.Pen(kInk, 1.2);
      g.Brush(wxColour(225, 238, 252));
      g.Ellipse(5.5, 5.5, 7, 7);
      break;
    case ToolbarPicture::ZoomOut: Magnifier(g, -1); break;
    case ToolbarPicture::ZoomIn: Magnifier(g, 1); break;
    case ToolbarPicture::ZoomAll:
      g.Pen(kInk);
      g.Brush(kPaper);
      g.Rect(3.5, 3.5, 9, 9);
      g.Pen(kBlue, 1.4);
      g.Line(1, 1, 4.5, 4.5);
      g.Line(15, 1, 11.5, 4.5);
      g.Line(1, 15, 4.5, 11.5);
      g.Line(15, 15, 11.5, 11.5);
      // The arrowheads have no outline, so their points stay at the ends of the diagonals.
      g.NoPen();
      g.Brush(kBlue);
      g.Poly({{1, 1}, {4, 1}, {1, 4}});
      g.Poly({{15, 1}, {12, 1}, {15, 4}});
      g.Poly({{1, 15}, {4, 15}, {1, 12}});
      g.Poly({{15, 15}, {12, 15}, {15, 12}});
      break;
    case ToolbarPicture::ModelDatabase:
      g.Pen(kInk);
      // Runs from the bottom disk to the top one, at y = 10, 6 and 2, so that each upper disk
      // overlaps the one below.
      for (int i = 2; i >= 0; --i) {
        double y = 2 + i * 4;
        g.Brush(i == 0 ? kLightBlue : kBlue);
        g.Rect(2.5, y + 1.5, 11, 3);
        g.Ellipse(2.5, y + 3, 11, 3);
        // The body's outline and the upper half of the bottom ellipse would show as lines across
        // the disk. This rectangle paints over them, and being half a unit narrower on both sides
        // it spares the side edges.
        g.NoPen();
        g.Rect(3, y + 1.5, 10, 3);
        g.Pen(kInk);
        g.Brush(kLightBlue);
        g.Ellipse(2.5, y, 11, 3);
      }
      break;
    case ToolbarPicture::Part:
      g.Pen(kInk, 1.4);
      // The zigzag below is an open path and would otherwise be filled between its strokes.
      g.NoBrush();
      g.Line(0.5, 8, 3, 8);
      g.Line(13, 8, 15.5, 8);
      g.Pen(kBlue, 1.4);
      g.Poly({{3, 8}, {4.2, 4.5}, {6.2, 11.5}, {8.2, 4.5}, {10.2, 11.5}, {12, 4.5}, {13, 8}}, false);
      break;
    case ToolbarPicture::PowerRail:
      g.Pen(kInk, 1.4);
      g.Line(8, 6, 8, 15);
      g.Pen(kRed, 2.0);
      g.Line(3.5, 5, 12.5, 5);
      g.Pen(kRed, 1.3);
      g.Line(12, 1.5, 12, 3.5);
      g.Line(11, 2.5, 13, 2.5);
      break;
    case ToolbarPicture::Ground:
      g.Pen(kInk, 1.4);
      g.Line(8, 1, 8, 7);
      g.Pen(kGreen, 1.6);
      g.Line(2, 7.5, 14, 7.5);
      g.Line(4.5, 10.5, 11.5, 10.5);
      g.Line(6.8, 13.5, 9.2, 13.5);
      break;
    case ToolbarPicture::Wire:
      g.Pen(kBlue, 1.6);
      g.NoBrush();
      g.Poly({{2, 13}, {2, 4}, {13, 4}}, false);
      g.NoPen();
      g.Brush(kInk);
      g.Ellipse(0.5, 11.5, 3, 3);
      g.Ellipse(11.5, 2.5, 3, 3);
      // The pencil comes last, over the wire and its end points.
      g.Pen(kInk);
      g.Brush(kYellow);
      g.Poly({{7, 14.5}, {7.5, 12}, {13, 6.5}, {15, 8.5}, {9.5, 14}});
      break;
    case ToolbarPicture::LabelNode:
      g.Pen(kInk);
      g.Brush(wxColour(255, 244, 200));
      g.Poly({{1.5, 4}, {11, 4}, {15, 8}, {11, 12}, {1.5, 12}});
      g.Text("N", 6.5, 8, 7, kBlue);
      break;
    case ToolbarPicture::Text: g.Text("A", 8, 8, 14, kInk); break;
    case ToolbarPicture::Run:
      g.Pen(wxColour(20, 100, 40), 1.0);
      g.Brush(kGreen);
      g.Poly({{3.5, 1.5}, {14, 8}, {3.5, 14.5}});
      break;
    case ToolbarPicture::Help:
      g.Pen(kInk);
      g.Brush(kBlue);
      g.Ellipse(1, 1, 14, 14);
      g.Text("?", 8, 8, 11, kPaper);
      break;
    // Pictures without a case leave the image fully transparent.
    default: break;
  }
}

}  // namespace

// Returns an empty bitmap when no graphics context can be made for the image.
wxBitmap DrawToolbarIcon(ToolbarPicture picture, int size) {
  if (picture == ToolbarPicture::Print && size == kLetterIconSize)
    return qv::PaintLetterIcon({{qv::PrinterTopRows()}, {kPrinterTray, 0, 9}});
  wxImage image(size, size);
  image.InitAlpha();
  // InitAlpha makes the image opaque; clearing its size * size bytes, 256 at size 16, leaves only
  // the drawn shapes visible.
  std::fill_n(image.GetAlpha(), size * size, 0);
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
  if (!gc) return wxBitmap();
  // The Icon keeps a plain pointer to the context and must not be used after the reset below.
  Icon icon(gc.get(), size);
  DrawIcon(icon, picture);
  gc.reset();  // the picture lands in the image when the context ends
  return wxBitmap(image);
}

wxBitmapBundle ToolbarIconBundle(ToolbarPicture picture) {
  // For Print the two bitmaps come from different drawings, so a change to one has to be matched
  // in the other.
  return wxBitmapBundle::FromBitmaps(DrawToolbarIcon(picture, 16), DrawToolbarIcon(picture, 24));
}
