/*
 * Draws a ruler over the rich view and turns mouse drags on its markers into paragraph indents and
 * tabs. Positions are kept in twips in model_, and PixelOf and TwipsOf convert them around
 * origin_, the pixel where the text's left edge lies. FollowView brings in the width, unit, scroll
 * position and selection, and does nothing during a drag. A drag runs from OnLeftDown through
 * OnMotion to OnLeftUp, which alone changes the document; a lost mouse capture ends it without a
 * change.
 */
#include "docbrowser/ui/indent_ruler.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include "docbrowser/browser_options.h"
#include "docbrowser/ui/browser_view.h"
#include "docbrowser/ui/rich_text_binding.h"

namespace qv::docbrowser {

namespace {

// The margin around the white band; painting, best height and mouse tests all count from it.
constexpr int kBorder = 2;
constexpr int kScaleY = 8;  // the ticks and numbers are centred here

// An inch is 96 pixels at normal scale and, where the platform scales pixels, 144 at 150 percent.
int PixelsPerInch(const wxWindow* w) { return w->FromDIP(96); }

// The line that follows a dragged marker down the view: a window of its own,
// one pixel wide, over the view's text. Drawing it into the view's window by
// exclusive-or would show nothing on GTK3, which draws no such mode.
class DragLine : public wxWindow {
 public:
  explicit DragLine(wxWindow* view) : wxWindow(view, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      // Dotted: black and white pixels in turn, seen on any background.
      const int height = GetClientSize().y;
      // The white line goes first and black then covers every second pixel; the other way round
      // the white would hide the dots.
      dc.SetPen(*wxWHITE_PEN);
      dc.DrawLine(0, 0, 0, height);
      dc.SetPen(*wxBLACK_PEN);
      for (int y = 0; y < height; y += 2) dc.DrawPoint(0, y);
    });
  }
  void MoveTo(int x) {
    // The view's height is read at each move, so the line still spans the view after a resize.
    const wxSize view = GetParent()->GetClientSize();
    SetSize(x, 0, 1, view.y);
    Refresh();
  }
};

}  // namespace

IndentRuler::IndentRuler(wxWindow* parent, BrowserView& view)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      view_(view) {
  // The buffered paint context in OnPaint requires this background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &IndentRuler::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &IndentRuler::OnLeftDown, this);
  Bind(wxEVT_MOTION, &IndentRuler::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &IndentRuler::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &IndentRuler::OnCaptureLost, this);
  SetMinSize(DoGetBestSize());
}

wxSize IndentRuler::DoGetBestSize() const { return wxSize(100, kBorder * 2 + kRulerBandHeight + 4); }

// There are 1440 twips to the inch: with origin_ 2 and 96 pixels to the inch, 720 twips lie at 2 +
// 720 * 96 / 1440 = 50. Multiplying before dividing keeps the precision in whole numbers.
int IndentRuler::PixelOf(int twips) const { return origin_ + twips * PixelsPerInch(this) / 1440; }

// The inverse of PixelOf: pixel 50 gives 48 * 1440 / 96 = 720. One pixel is 15 twips at that
// scale, so mouse positions come in such steps.
int IndentRuler::TwipsOf(int pixel) const { return (pixel - origin_) * 1440 / PixelsPerInch(this); }

void IndentRuler::FollowView(int printableWidth) {
  // New values during a drag would overwrite the marker being moved.
  if (model_.Dragging()) return;
  bool changed = false;
  if (model_.PrintableWidth() != printableWidth) {
    model_.SetPrintableWidth(printableWidth);
    changed = true;
  }
  const MeasureUnit& unit = CurrentMeasureUnit();
  if (model_.Unit().twipsPerUnit != unit.twipsPerUnit || model_.Unit().smallDiv != unit.smallDiv) {
    model_.SetUnit(unit);
    changed = true;
  }
  // The text's left edge, in the ruler's pixels, less the scroll position.
  int origin = kBorder;
  // In plain text mode this part is skipped: the origin falls back to the border and the last
  // selection's values stay in shown_.
  if (wxRichTextCtrl* rich = view_.rich() ? view_.richCtrl() : nullptr) {
    const wxPoint at = ScreenToClient(rich->ClientToScreen(wxPoint(0, 0)));
    int scrollX = 0;
    int unused = 0;
    rich->GetViewStart(&scrollX, &unused);
    int stepX = 0;
    rich->GetScrollPixelsPerUnit(&stepX, &unused);
    // The scroll position counts in scroll units, hence the step: 3 units of 5 pixels move the
    // origin 15 pixels to the left.
    origin = at.x + rich->GetBuffer().GetLeftMargin() - scrollX * stepX;
    ParagraphSelection selection = CombineSelection(SelectedParagraphFormats(*rich));
    // Compared with what was last shown, so that repeated calls with nothing new cause no repaint.
    if (selection.startIndent != shown_.startIndent || selection.offset != shown_.offset ||
        selection.rightIndent != shown_.rightIndent || selection.tabs != shown_.tabs)
      changed = true;
    shown_ = selection;
    model_.FollowSelection(selection);
  }
  if (origin != origin_) {
    origin_ = origin;
    changed = true;
  }
  if (changed) Refresh();
}

void IndentRuler::OnPaint(wxPaintEvent&) {
  // What is drawn later lies on top: first the band, then ticks and numbers, tabs, and last the
  // indent markers.
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  dc.SetBackground(wxBrush(face));
  dc.Clear();
  const int top = kBorder;
  const int bottom = kBorder + kRulerBandHeight;
  // The printable width as a white band in a sunken frame.
  const int left = PixelOf(0);
  const int right = PixelOf(model_.PrintableWidth());
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(left, top, right - left, bottom - top);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  dc.DrawLine(left - 1, bottom, left - 1, top - 1);
  dc.DrawLine(left - 1, top - 1, right + 1, top - 1);
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
  dc.DrawLine(left - 1, bottom, right + 1, bottom);
  dc.DrawLine(right, top - 1, right, bottom);

  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  dc.SetPen(wxPen(text));
  dc.SetTextForeground(text);
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPixelSize(wxSize(0, 9));
  dc.SetFont(font);
  const int y = top + kScaleY;
  for (const RulerTick& t : model_.Ticks()) {
    const int x = PixelOf(t.position);
    // A length of 0 marks a number instead of a line; the 0 at the left edge is not written.
    if (t.length == 0) {
      if (t.position == 0) continue;
      const wxString number = wxString::Format("%d", t.number);
      const wxSize extent = dc.GetTextExtent(number);
      dc.DrawText(number, x - extent.x / 2, y - extent.y / 2);
    } else {
      // The tick is centred on the number line: with length 5 it runs from y - 2 to y + 3.
      dc.DrawLine(x, y - t.length / 2, x, y - t.length / 2 + t.length);
    }
  }
  // Default tab positions: short lines at the band's foot.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
  for (int at : model_.DefaultTabs()) dc.DrawLine(PixelOf(at), top + 16, PixelOf(at), top + 18);

  dc.SetPen(wxPen(text));
  dc.SetBrush(wxBrush(face));
  // Tab stops: an L.
  for (int at : model_.Tabs()) {
    // A tab at 0 is not drawn.
    if (at == 0) continue;
    const int x = PixelOf(at);
    dc.DrawLine(x, top + 9, x, top + 14);
    dc.DrawLine(x, top + 14, x + 5, top + 14);
    dc.DrawLine(x, top + 13, x + 5, top + 13);
  }
  // The first-line indent: a triangle pointing down from the top.
  const int first = PixelOf(model_.FirstLine());
  const wxPoint down[3] = {{first - 4, top}, {first + 4, top}, {first, top + 5}};
  dc.DrawPolygon(3, down);
  // The left indent: a triangle pointing up above a box, at the foot.
  const int leftAt = PixelOf(model_.Left());
  const wxPoint up[3] = {{leftAt - 4, bottom - 7}, {leftAt + 4, bottom - 7}, {leftAt, bottom - 12}};
  dc.DrawPolygon(3, up);
  // The box's top edge, bottom - 6, is also where OnLeftDown starts its lower zone, so the two
  // have to change together.
  dc.DrawRectangle(leftAt - 4, bottom - 6, 9, 5);
  // The right indent: a triangle pointing up.
  const int rightAt = PixelOf(model_.Right());
  const wxPoint upRight[3] = {{rightAt - 4, bottom - 3}, {rightAt + 4, bottom - 3}, {rightAt, bottom - 8}};
  dc.DrawPolygon(3, upRight);
  (void)size;
}

// Moves the line to a position in twips, creating it when needed; a negative position, or no
// active control, removes it.
void IndentRuler::DrawDragLine(int twips) {
  wxWindow* target = view_.ActiveControl();
  if (twips < 0 || !target) {
    if (dragLineWindow_) dragLineWindow_->Destroy();
    dragLineWindow_ = nullptr;
    return;
  }
  // The line is a child of the view it covers, so a change of active control needs a new one.
  if (!dragLineWindow_ || dragLineWindow_->GetParent() != target) {
    if (dragLineWindow_) dragLineWindow_->Destroy();
    dragLineWindow_ = new DragLine(target);
  }
  // Ruler and view are separate windows, so the position goes from one to the other through screen
  // coordinates.
  const int x = target->ScreenToClient(ClientToScreen(wxPoint(PixelOf(twips), 0))).x;
  static_cast<DragLine*>(dragLineWindow_)->MoveTo(x);
  dragLineWindow_->Show();
}

void IndentRuler::OnLeftDown(wxMouseEvent& event) {
  // Five pixels either way, in twips: 5 * 1440 / 96 = 75 at normal scale.
  const int tolerance = 5 * 1440 / PixelsPerInch(this);
  const bool lowerHalf = event.GetY() >= kBorder + kRulerBandHeight - 6;
  if (model_.Press(TwipsOf(event.GetX()), tolerance, lowerHalf) == RulerMarker::kNone) return;
  // With the capture, motion and release still arrive when the pointer leaves the ruler; it is
  // taken only once a marker has been hit.
  CaptureMouse();
  dragLine_ = model_.DragPosition();
  DrawDragLine(dragLine_);
  Refresh();
}

void IndentRuler::OnMotion(wxMouseEvent& event) {
  if (!model_.Dragging() || !event.LeftIsDown()) return;
  // Only the height counts as outside; the horizontal position is passed on as it is.
  const bool outside = event.GetY() < 0 || event.GetY() > kBorder + kRulerBandHeight + 4;
  model_.Drag(TwipsOf(event.GetX()), outside);
  if (model_.DragPosition() != dragLine_) {
    dragLine_ = model_.DragPosition();
    DrawDragLine(dragLine_);
  }
  Refresh();
}

void IndentRuler::OnLeftUp(wxMouseEvent& event) {
  if (!model_.Dragging()) return;
  const bool outside = event.GetY() < 0 || event.GetY() > kBorder + kRulerBandHeight + 4;
  // The release point is taken as a last move, since the button may come up where no motion event
  // was sent.
  model_.Drag(TwipsOf(event.GetX()), outside);
  dragLine_ = -1;
  DrawDragLine(dragLine_);
  // The capture may already be gone, and releasing one that is not held is an error in wxWidgets.
  if (HasCapture()) ReleaseMouse();
  const ParagraphSelection change = model_.Release();
  if (wxRichTextCtrl* rich = view_.rich() ? view_.richCtrl() : nullptr) {
    ApplyParagraphChange(*rich, change);
    view_.ActiveControl()->Refresh();
  }
  // FollowView compares the selection with these values next time.
  shown_ = change;
  Refresh();
}

// wxWidgets requires this handler of a window that captures the mouse. The result of Release is
// dropped, so the text stays as it was, and ReleaseMouse is not called because the capture is
// already lost.
void IndentRuler::OnCaptureLost(wxMouseCaptureLostEvent&) {
  if (model_.Dragging()) model_.Release();
  dragLine_ = -1;
  DrawDragLine(dragLine_);
  Refresh();
}

}  // namespace qv::docbrowser
