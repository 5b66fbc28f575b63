#include "common/ui/wx_draw_target.h"

#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qv {
namespace {

// Dash-dot-dot has no stock wx style; dashes are in units of the pen width.
wxDash kDashDotDot[] = {9, 3, 3, 3, 3, 3};

std::vector<wxPoint> ToWx(std::span<const DevicePoint> points) {
  std::vector<wxPoint> out;
  out.reserve(points.size());
  for (const DevicePoint& p : points) out.emplace_back(p.x, p.y);
  return out;
}

wxBrushStyle WxBrushStyle(BrushStyle s) {
  switch (s) {
    case BrushStyle::Null: return wxBRUSHSTYLE_TRANSPARENT;
    case BrushStyle::Solid: return wxBRUSHSTYLE_SOLID;
    case BrushStyle::HorizontalHatch: return wxBRUSHSTYLE_HORIZONTAL_HATCH;
    case BrushStyle::VerticalHatch: return wxBRUSHSTYLE_VERTICAL_HATCH;
    case BrushStyle::ForwardDiagonalHatch: return wxBRUSHSTYLE_FDIAGONAL_HATCH;
    case BrushStyle::BackwardDiagonalHatch: return wxBRUSHSTYLE_BDIAGONAL_HATCH;
    case BrushStyle::CrossHatch: return wxBRUSHSTYLE_CROSS_HATCH;
    case BrushStyle::DiagonalCrossHatch: return wxBRUSHSTYLE_CROSSDIAG_HATCH;
  }
  return wxBRUSHSTYLE_SOLID;
}

DeviceInfo InfoOf(wxDC& dc, const WxTargetOptions& options) {
  DeviceInfo info;
  info.kind = options.kind;
  wxSize size = dc.GetSize();
  info.width = size.GetWidth();
  info.height = size.GetHeight();
  wxSize ppi = dc.GetPPI();
  if (ppi.GetWidth() > 0) info.dpiX = ppi.GetWidth();
  if (ppi.GetHeight() > 0) info.dpiY = ppi.GetHeight();
  // Only bitmaps can tell their depth (vector and printer DCs assert).
  info.monochrome = options.monochrome || (options.kind == DeviceKind::Bitmap && dc.GetDepth() == 1);
  return info;
}

// The cell (ascent and descent) of common faces as a share of their em, for
// a first guess at the point size that fits a pixel height.
constexpr double kCellPerEm = 1.16;

// Sizes tried at most on either side of the first guess.
constexpr int kMaxFitSteps = 64;

// The points of the arc of the ellipse in the box (x, y, width, height),
// counter-clockwise from startDeg to endDeg (equal angles: the whole
// ellipse), a few device units apart.
std::vector<wxPoint> ArcPoints(int x, int y, int width, int height, double startDeg, double endDeg) {
  const double cx = x + width / 2.0, cy = y + height / 2.0;
  const double rx = width / 2.0, ry = height / 2.0;
  double sweep = std::fmod(endDeg - startDeg, 360.0);
  if (sweep <= 0) sweep += 360.0;
  const double length = sweep * M_PI / 180.0 * std::max(rx, ry);
  const int steps = std::clamp(static_cast<int>(std::ceil(length / 4.0)), 8, 720);
  std::vector<wxPoint> points;
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    const double t = (startDeg + sweep * i / steps) * M_PI / 180.0;
    points.emplace_back(static_cast<int>(std::lround(cx + rx * std::cos(t))),
                        static_cast<int>(std::lround(cy - ry * std::sin(t))));
  }
  return points;
}

}  // namespace

int FittingPointSize(const wxFont& prototype, int pixels) {
  pixels = std::max(1, pixels);
  // Every size tried loads the face at that size once more: the toolkit's
  // own search halves and doubles from the default size and tries about
  // five of them for each font, which was a good part of the time to the
  // first plot. The answer is the same (the largest whole size whose cell,
  // as a screen DC measures it, is not above the height), found from a
  // guess by the screen's resolution, a step or two away, and remembered.
  using Key = std::tuple<std::string, int, int, bool, bool, int>;
  static std::map<Key, int> known;
  const Key key{prototype.GetFaceName().utf8_string(), prototype.GetNumericWeight(), static_cast<int>(prototype.GetStyle()),
                prototype.GetUnderlined(), prototype.GetStrikethrough(), pixels};
  if (auto at = known.find(key); at != known.end()) return at->second;

  wxScreenDC dc;
  wxFont font(prototype);
  auto fits = [&](int size) {
    font.SetPointSize(size);
    dc.SetFont(font);
    return dc.GetCharHeight() <= pixels;
  };
  const int ppi = dc.GetPPI().y;
  const int dpi = ppi > 0 ? ppi : 96;
  int size = std::max(1, static_cast<int>(pixels * 72.0 / dpi / kCellPerEm));
  if (fits(size)) {
    for (int step = 0; step < kMaxFitSteps && fits(size + 1); ++step) ++size;
  } else {
    for (int step = 0; step < kMaxFitSteps && size > 1; ++step)
      if (fits(--size)) break;
  }
  known.emplace(key, size);
  return size;
}

WxDrawTarget::WxDrawTarget(wxDC& dc, const WxTargetOptions& options)
    : DrawTarget(InfoOf(dc, options)), dc_(dc), options_(options) {
  if (wxGraphicsContext* gc = dc_.GetGraphicsContext())
    gc->SetAntialiasMode(options_.antialias ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
  dc_.SetDeviceOrigin(0, 0);
  dc_.SetUserScale(1.0, 1.0);
  dc_.DestroyClippingRegion();
  ApplyPen();
  ApplyBrush();
  ApplyTextColours();
  // The first font is selected when text first needs it: most drawings set
  // their own before any, and each font size costs the toolkit a load.
  fontPending_ = true;
}

WxDrawTarget::~WxDrawTarget() {
  // Pens, brushes and fonts are shared by reference and may stay selected;
  // a clip region would outlive the drawing that asked for it. (A memory DC
  // whose bitmap was already taken out has nothing to reset.)
  if (dc_.IsOk()) dc_.DestroyClippingRegion();
}

int WxDrawTarget::OutlineAllowance() const {
  // The toolkit strokes curves centred on their path, half a pixel outside
  // the box; its rectangles already allow for that.
  return Pen().style == PenStyle::Null ? 0 : 1;
}

wxColour WxDrawTarget::Colour(DrawColour c) const {
  DrawColour n = NearestColour(c);
  return wxColour(n.r, n.g, n.b);
}

wxString WxDrawTarget::ResolveFace(const std::string& face) {
  static const struct {
    const char* windowsFace;
    const char* twin;
  } kTwins[] = {{"Arial", "Liberation Sans"},
                {"Helvetica", "Liberation Sans"},
                {"Times New Roman", "Liberation Serif"},
                {"Courier New", "Liberation Mono"},
                {"Arial Narrow", "Liberation Sans Narrow"}};
  wxString name = wxString::FromUTF8(face.c_str());
  if (name.empty()) return "Liberation Sans";
  if (wxFontEnumerator::IsValidFacename(name)) return name;
  for (const auto& t : kTwins)
    if (name.CmpNoCase(t.windowsFace) == 0) return t.twin;
  return name;
}

void WxDrawTarget::ApplyMapping() {
  dc_.SetDeviceOrigin(MappingOrigin().x, MappingOrigin().y);
  dc_.SetUserScale(MappingScaleX(), MappingScaleY());
}

void WxDrawTarget::ApplyPen() {
  const PenSpec& p = Pen();
  if (p.style == PenStyle::Null) {
    dc_.SetPen(*wxTRANSPARENT_PEN);
    return;
  }
  wxPen pen(Colour(p.colour), std::max(1, p.width));
  switch (p.style) {
    case PenStyle::Dash: pen.SetStyle(wxPENSTYLE_LONG_DASH); break;
    case PenStyle::Dot: pen.SetStyle(wxPENSTYLE_DOT); break;
    case PenStyle::DashDot: pen.SetStyle(wxPENSTYLE_DOT_DASH); break;
    case PenStyle::DashDotDot:
      pen.SetStyle(wxPENSTYLE_USER_DASH);
      pen.SetDashes(static_cast<int>(std::size(kDashDotDot)), kDashDotDot);
      break;
    default: break;
  }
  // Hairlines end where they are told to; wider pens keep the round ends
  // and joins that drawings made for the classic device expect.
  if (p.width <= 1) pen.SetCap(wxCAP_BUTT);
  dc_.SetPen(pen);
}

void WxDrawTarget::ApplyBrush() {
  const BrushSpec& b = Brush();
  if (b.style == BrushStyle::Null) {
    dc_.SetBrush(*wxTRANSPARENT_BRUSH);
    return;
  }
  dc_.SetBrush(wxBrush(Colour(b.colour), WxBrushStyle(b.style)));
}

bool WxDrawTarget::ApplyFont(const FontSpec& spec) { return SelectFont(spec); }

void WxDrawTarget::SelectPendingFont() const {
  if (fontPending_) SelectFont(Font());
}

bool WxDrawTarget::SelectFont(const FontSpec& spec) const {
  fontPending_ = false;
  int height = spec.height == 0 ? -12 : spec.height;
  int em = std::max(1, std::abs(height));
  wxFontInfo info;
  info.FaceName(ResolveFace(spec.face)).Italic(spec.italic).Underlined(spec.underline).Strikethrough(
      spec.strikeOut);
  wxFont font(info);
  if (!font.IsOk()) return false;
  font.SetPointSize(FittingPointSize(font, em));
  font.SetNumericWeight(std::clamp(spec.weight <= 0 ? 400 : spec.weight, 1, 1000));
  if (!font.IsOk()) return false;
  dc_.SetFont(font);
  if (height > 0) {
    // A positive height is the whole cell; the toolkit sizes by the em.
    // Scale once by what the face's cell turned out to be.
    int cell = dc_.GetCharHeight();
    if (cell > 0 && cell != height) {
      int fitted = std::max(1, static_cast<int>(std::lround(static_cast<double>(em) * height / cell)));
      font.SetPointSize(FittingPointSize(font, fitted));
      if (!font.IsOk()) return false;
      dc_.SetFont(font);
    }
  }
  return true;
}

void WxDrawTarget::ApplyTextColours() {
  dc_.SetTextForeground(Colour(TextColour()));
  dc_.SetTextBackground(Colour(TextBackground()));
  dc_.SetBackgroundMode(OpaqueText() ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
}

void WxDrawTarget::ApplyClip() {
  // wx intersects a new clip region with the old one: start afresh.
  dc_.DestroyClippingRegion();
  if (HasClip()) {
    const DeviceRect& c = Clip();
    dc_.SetClippingRegion(c.left, c.top, c.right - c.left, c.bottom - c.top);
  }
}

FontMetrics WxDrawTarget::Metrics() const {
  SelectPendingFont();
  wxFontMetrics m = dc_.GetFontMetrics();
  FontMetrics out;
  out.height = m.height;
  out.ascent = m.ascent;
  out.descent = m.descent;
  out.averageWidth = m.averageWidth > 0 ? m.averageWidth : dc_.GetCharWidth();
  return out;
}

TextSize WxDrawTarget::TextExtent(std::string_view text) const {
  SelectPendingFont();
  if (text.empty()) return {0, dc_.GetCharHeight()};
  wxCoord w = 0;
  wxCoord h = 0;
  dc_.GetTextExtent(wxString::FromUTF8(text.data(), text.size()), &w, &h);
  return {w, h};
}

void WxDrawTarget::DrawLine(int x1, int y1, int x2, int y2) { dc_.DrawLine(x1, y1, x2, y2); }

void WxDrawTarget::DrawPolyline(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  std::vector<wxPoint> p = ToWx(points);
  dc_.DrawLines(static_cast<int>(p.size()), p.data());
}

void WxDrawTarget::DrawPolygon(std::span<const DevicePoint> points) {
  if (points.size() < 2) return;
  std::vector<wxPoint> p = ToWx(points);
  dc_.DrawPolygon(static_cast<int>(p.size()), p.data());
}

void WxDrawTarget::DrawRectangle(const DeviceRect& box) {
  DeviceRect b = Ordered(box);
  dc_.DrawRectangle(b.left, b.top, b.right - b.left, b.bottom - b.top);
}

void WxDrawTarget::DrawEllipse(const DeviceRect& box) {
  DeviceRect b = Ordered(box);
  int outline = OutlineAllowance();
  dc_.DrawEllipse(b.left, b.top, b.right - b.left - outline, b.bottom - b.top - outline);
}

void WxDrawTarget::DrawArc(const DeviceRect& box, double startDeg, double endDeg) {
  DeviceRect b = Ordered(box);
  int outline = OutlineAllowance();
  const int w = b.right - b.left - outline, h = b.bottom - b.top - outline;
  if (options_.kind == DeviceKind::Printer) {
    // The toolkit's printer page puts an arc's centre at the wrong height
    // (it maps the centre's y as an x): the arc is drawn as the line of its
    // points instead, which the printer page places as it places any line.
    const std::vector<wxPoint> points = ArcPoints(b.left, b.top, w, h, startDeg, endDeg);
    dc_.DrawLines(static_cast<int>(points.size()), points.data());
    return;
  }
  // wx fills the pie of an arc drawn with a brush.
  wxBrush saved = dc_.GetBrush();
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  dc_.DrawEllipticArc(b.left, b.top, w, h, startDeg, endDeg);
  dc_.SetBrush(saved);
}

void WxDrawTarget::SetPixel(int x, int y, DrawColour colour) {
  wxPen saved = dc_.GetPen();
  dc_.SetPen(wxPen(Colour(colour), 1));
  dc_.DrawPoint(x, y);
  dc_.SetPen(saved);
}

void WxDrawTarget::DrawText(int x, int y, std::string_view text) {
  if (text.empty()) return;
  SelectPendingFont();
  wxString s = wxString::FromUTF8(text.data(), text.size());
  wxCoord w = 0;
  wxCoord h = 0;
  wxCoord descent = 0;
  dc_.GetTextExtent(s, &w, &h, &descent);
  int esc = Font().escapement;
  DevicePoint o = TextBoxOrigin({w, h}, h - descent, HAlign(), VAlign(), esc);
  // The toolkit's printer page fills an opaque text's box at the page's
  // corner and then writes the text there too: the box is filled here, at
  // the text, and the text written over it.
  const bool ownBox = OpaqueText() && options_.kind == DeviceKind::Printer;
  if (ownBox) {
    FillTextBox(x + o.x, y + o.y, w, h, esc);
    dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  }
  if (esc % 3600 == 0)
    dc_.DrawText(s, x + o.x, y + o.y);
  else
    dc_.DrawRotatedText(s, x + o.x, y + o.y, esc / 10.0);
  if (ownBox) dc_.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

void WxDrawTarget::FillTextBox(int x, int y, int width, int height, int escapement) {
  // The box turns with the text about its top-left corner: along the base
  // line, then down across it.
  const double turn = escapement / 10.0 * M_PI / 180.0;
  const double ux = std::cos(turn), uy = -std::sin(turn);
  const double dx = -uy, dy = ux;
  auto at = [&](double along, double down) {
    return wxPoint(static_cast<int>(std::lround(x + along * ux + down * dx)),
                   static_cast<int>(std::lround(y + along * uy + down * dy)));
  };
  const wxPoint corners[] = {at(0, 0), at(width, 0), at(width, height), at(0, height)};
  const wxPen pen = dc_.GetPen();
  const wxBrush brush = dc_.GetBrush();
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(Colour(TextBackground())));
  dc_.DrawPolygon(4, corners);
  dc_.SetPen(pen);
  dc_.SetBrush(brush);
}

void WxDrawTarget::DrawPixels(std::span<const DevicePoint> points, DrawColour colour) {
  if (points.empty()) return;
  if (wxGraphicsContext* gc = dc_.GetGraphicsContext()) {
    // One filled path of whole device pixels, each where the DC's mapping
    // puts the point and unsmoothed, as a single point is drawn: point by
    // point, the DC changes its pen and brush for each and back, and a grid
    // line's dots cost more than the plot's traces.
    const wxGraphicsMatrix mapping = gc->GetTransform();
    const wxAntialiasMode smoothing = gc->GetAntialiasMode();
    gc->SetTransform(gc->CreateMatrix());
    gc->SetAntialiasMode(wxANTIALIAS_NONE);
    wxGraphicsPath path = gc->CreatePath();
    for (const DevicePoint& p : points) path.AddRectangle(dc_.LogicalToDeviceX(p.x), dc_.LogicalToDeviceY(p.y), 1, 1);
    gc->SetBrush(wxBrush(Colour(colour)));
    gc->FillPath(path);
    gc->SetBrush(dc_.GetBrush());
    gc->SetAntialiasMode(smoothing);
    gc->SetTransform(mapping);
    return;
  }
  wxPen saved = dc_.GetPen();
  dc_.SetPen(wxPen(Colour(colour), 1));
  for (const DevicePoint& p : points) dc_.DrawPoint(p.x, p.y);
  dc_.SetPen(saved);
}

void WxDrawTarget::ApplyAntialias() {
  if (wxGraphicsContext* gc = dc_.GetGraphicsContext())
    gc->SetAntialiasMode(options_.antialias && Antialias() ? wxANTIALIAS_DEFAULT : wxANTIALIAS_NONE);
}

void WxDrawTarget::Clear(DrawColour colour) {
  dc_.SetBackground(wxBrush(Colour(colour)));
  dc_.Clear();
}

}  // namespace qv
