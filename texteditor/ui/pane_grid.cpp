#include "texteditor/ui/pane_grid.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace qv::texteditor {

namespace {

// The first pane's extent when the space is cut at part, keeping both panes
// at least the minimum size where there is room for that.
int SplitPosition(int total, double part) {
  const int usable = total - PaneGrid::kSashSize;
  int first = static_cast<int>(usable * part + 0.5);
  if (usable >= 2 * PaneGrid::kMinPaneSize)
    first = std::clamp(first, PaneGrid::kMinPaneSize, usable - PaneGrid::kMinPaneSize);
  return std::max(0, first);
}

}  // namespace

PaneGrid::PaneGrid(wxWindow* parent) : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  Bind(wxEVT_SIZE, &PaneGrid::OnSize, this);
  Bind(wxEVT_PAINT, &PaneGrid::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &PaneGrid::OnMouse, this);
  Bind(wxEVT_LEFT_UP, &PaneGrid::OnMouse, this);
  Bind(wxEVT_MOTION, &PaneGrid::OnMouse, this);
  Bind(wxEVT_LEAVE_WINDOW, &PaneGrid::OnMouse, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &PaneGrid::OnCaptureLost, this);
}

void PaneGrid::SetPanes(const std::vector<wxWindow*>& panes, int rows, int columns) {
  panes_ = panes;
  rows_ = std::clamp(rows, 1, kMaxRows);
  columns_ = std::clamp(columns, 1, kMaxColumns);
  LayoutPanes();
}

void PaneGrid::LayoutPanes() {
  const wxSize size = GetClientSize();
  const int firstHeight = rows_ > 1 ? SplitPosition(size.y, rowSplit_) : size.y;
  const int firstWidth = columns_ > 1 ? SplitPosition(size.x, columnSplit_) : size.x;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      const std::size_t index = static_cast<std::size_t>(r * columns_ + c);
      if (index >= panes_.size() || !panes_[index]) continue;
      const int y = r == 0 ? 0 : firstHeight + kSashSize;
      const int h = r == 0 ? firstHeight : size.y - y;
      const int x = c == 0 ? 0 : firstWidth + kSashSize;
      const int w = c == 0 ? firstWidth : size.x - x;
      panes_[index]->SetSize(x, y, std::max(0, w), std::max(0, h));
    }
  }
  Refresh();
}

PaneGrid::Sash PaneGrid::SashAt(const wxPoint& point) const {
  const wxSize size = GetClientSize();
  if (rows_ > 1) {
    const int y = SplitPosition(size.y, rowSplit_);
    if (point.y >= y && point.y < y + kSashSize) return Sash::kRow;
  }
  if (columns_ > 1) {
    const int x = SplitPosition(size.x, columnSplit_);
    if (point.x >= x && point.x < x + kSashSize) return Sash::kColumn;
  }
  return Sash::kNone;
}

void PaneGrid::OnSize(wxSizeEvent& event) {
  LayoutPanes();
  event.Skip();
}

void PaneGrid::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
}

void PaneGrid::OnMouse(wxMouseEvent& event) {
  const wxPoint point = event.GetPosition();
  const wxSize size = GetClientSize();
  if (event.LeftDown()) {
    dragging_ = SashAt(point);
    if (dragging_ != Sash::kNone) CaptureMouse();
  } else if (event.LeftUp()) {
    if (dragging_ != Sash::kNone && HasCapture()) ReleaseMouse();
    dragging_ = Sash::kNone;
  } else if (event.Dragging() && dragging_ != Sash::kNone) {
    if (dragging_ == Sash::kRow && size.y > kSashSize)
      rowSplit_ = std::clamp(static_cast<double>(point.y) / (size.y - kSashSize), 0.0, 1.0);
    if (dragging_ == Sash::kColumn && size.x > kSashSize)
      columnSplit_ = std::clamp(static_cast<double>(point.x) / (size.x - kSashSize), 0.0, 1.0);
    LayoutPanes();
  }
  const Sash over = dragging_ != Sash::kNone ? dragging_ : SashAt(point);
  SetCursor(over == Sash::kRow      ? wxCursor(wxCURSOR_SIZENS)
            : over == Sash::kColumn ? wxCursor(wxCURSOR_SIZEWE)
                                    : wxNullCursor);
}

void PaneGrid::OnCaptureLost(wxMouseCaptureLostEvent&) { dragging_ = Sash::kNone; }

}  // namespace qv::texteditor
