#include "viewer/plot/ui/wx_cursor_readout.h"

#include <wx/dcbuffer.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace qv::viewer {

namespace {

// The readout never gets narrower than this many characters.
constexpr int kShortestLine = 19;

}  // namespace

class CursorReadoutFrame : public wxFrame {
 public:
  // plotBottom: the screen row of the plot area's bottom edge (-1: the
  // owner's bottom), which the window's bottom edge keeps to.
  CursorReadoutFrame(wxWindow* owner, int plotBottom)
      : wxFrame(owner, wxID_ANY, "Cursors", wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, "OL_CURSOR_CHILD"),
        plotBottom_(plotBottom) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    Bind(wxEVT_PAINT, &CursorReadoutFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &CursorReadoutFrame::OnSize, this);
    Bind(wxEVT_MOVE, &CursorReadoutFrame::OnMove, this);
  }

  void SetLines(const std::vector<std::string>& lines) {
    const bool grows = Longest(lines) > Longest(lines_) || lines.size() > lines_.size();
    lines_ = lines;
    if (grows || !placed_) Fit();
    Refresh(false);
  }

 private:
  static std::size_t Longest(const std::vector<std::string>& lines) {
    std::size_t n = kShortestLine;
    for (const std::string& l : lines) n = std::max(n, l.size());
    return n;
  }

  // Sized to the text plus three characters, at the left edge of the main
  // window and the bottom of its plot area, so that the main window's status
  // bar stays in sight.
  void Fit() {
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize ch = dc.GetTextExtent("W");
    int width = ch.x * 3, height = ch.y / 2;
    for (const std::string& l : lines_) width = std::max(width, dc.GetTextExtent(wxString::FromUTF8(l)).x + ch.x * 3);
    width = std::max(width, ch.x * (kShortestLine + 3));
    height += ch.y * static_cast<int>(lines_.size());
    SetClientSize(width, height);
    if (!placed_) {
      PlaceAbovePlotBottom();
      placed_ = true;
    }
  }

  // The window's outer bottom edge, frame included, on the plot area's
  // bottom. A window manager frames the window only once it is shown, and
  // the window grows with its lines: each time its outer size changes it is
  // placed again, until the user moves it.
  void PlaceAbovePlotBottom() {
    if (!GetParent() || movedByUser_) return;
    const wxRect owner = GetParent()->GetScreenRect();
    const int bottom = plotBottom_ >= 0 ? plotBottom_ : owner.y + owner.height;
    const wxPoint at(owner.x, std::max(owner.y, bottom - GetSize().y));
    if (GetPosition() != at) Move(at);
  }

  void OnSize(wxSizeEvent& event) {
    if (placed_) PlaceAbovePlotBottom();
    event.Skip();
  }

  void OnMove(wxMoveEvent& event) {
    // The window manager moves the window too (framing it, keeping it on
    // the screen); the user drags it with a button held.
    if (placed_ && IsShown() && wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) movedByUser_ = true;
    event.Skip();
  }

  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    const int h = dc.GetTextExtent("W").y;
    int y = h / 4;
    for (const std::string& l : lines_) {
      dc.DrawText(wxString::FromUTF8(l), 2, y);
      y += h;
    }
  }

  int plotBottom_;
  std::vector<std::string> lines_;
  bool placed_ = false;
  bool movedByUser_ = false;
};

WxCursorReadout::WxCursorReadout(wxWindow* owner, wxWindow* plotWindow) : owner_(owner), plotWindow_(plotWindow) {}

WxCursorReadout::~WxCursorReadout() { CloseReadout(); }

void WxCursorReadout::ShowReadout(const std::vector<std::string>& lines) {
  if (!frame_) {
    frame_ = new CursorReadoutFrame(owner_, PlotAreaBottom());
    // The window manager's close box closes the readout; the cursors stay,
    // and the next move of one shows the readout again.
    frame_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { CloseReadout(); });
    frame_->SetLines(lines);
    // Shown without taking the focus from the plot window.
    frame_->ShowWithoutActivating();
    return;
  }
  frame_->SetLines(lines);
}

void WxCursorReadout::CloseReadout() {
  if (!frame_) return;
  frame_->Destroy();
  frame_ = nullptr;
}

void WxCursorReadout::RepaintMarks() {
  if (plotWindow_) plotWindow_->Refresh(false);
}

wxFrame* WxCursorReadout::Window() const { return frame_; }

int WxCursorReadout::PlotAreaBottom() const {
  if (!plotWindow_) return -1;
  const wxRect plot = plotWindow_->GetScreenRect();
  return plot.y + plot.height;
}

}  // namespace qv::viewer
