// The client area of a document window: one to four panes in up to two rows
// and two columns, with sashes the user drags. Each pane is a window of the
// same document.
#pragma once

#include <wx/window.h>

#include <vector>

namespace qv::texteditor {

class PaneGrid : public wxWindow {
 public:
  static constexpr int kMaxRows = 2;
  static constexpr int kMaxColumns = 2;
  static constexpr int kMinPaneSize = 30;
  static constexpr int kSashSize = 5;

  explicit PaneGrid(wxWindow* parent);

  // The panes in row order (rows * columns of them, children of the grid).
  void SetPanes(const std::vector<wxWindow*>& panes, int rows, int columns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  void LayoutPanes();

 private:
  enum class Sash { kNone, kRow, kColumn };
  Sash SashAt(const wxPoint& point) const;
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  std::vector<wxWindow*> panes_;
  int rows_ = 1;
  int columns_ = 1;
  double rowSplit_ = 0.5;     // where the rows meet, as a part of the height
  double columnSplit_ = 0.5;  // where the columns meet, as a part of the width
  Sash dragging_ = Sash::kNone;
};

}  // namespace qv::texteditor
