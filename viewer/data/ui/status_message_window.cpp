#include "viewer/data/ui/status_message_window.h"

#include <chrono>
#include <memory>
#include <thread>

#include <wx/apptrait.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/settings.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include "common/ui/toolkit_functions.h"
#include "common/ui/wx_paint_now.h"
#include "viewer/data/status_message.h"

namespace qv::viewer {
namespace {

const wxColour kStatusBackground(192, 192, 192);  // the light grey stock brush

// The box's dialog frame, drawn here: the toolkit's own raised border takes
// its look from a text entry it makes for that, and making the first one
// cost about 5 ms of the viewer's start, longer than the box is shown for
// a small file. Inside it the box is its client area.
constexpr int kFrameWidth = 3;

void PaintDialogFrame(wxDC& dc, const wxRect& box) {
  // Lit from the top left: each ring light above and left, dark below and
  // right, the innermost in the box's own grey.
  const wxColour light[] = {wxColour(224, 224, 224), wxColour(255, 255, 255), kStatusBackground};
  const wxColour dark[] = {wxColour(96, 96, 96), wxColour(128, 128, 128), kStatusBackground};
  // Strips filled pixel for pixel: a line of a smoothing context would
  // blend into its neighbours.
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int ring = 0; ring < kFrameWidth; ++ring) {
    const wxRect r = wxRect(box).Deflate(ring);
    if (r.width < 2 || r.height < 2) return;
    dc.SetBrush(wxBrush(light[ring]));
    dc.DrawRectangle(r.x, r.y, r.width - 1, 1);
    dc.DrawRectangle(r.x, r.y, 1, r.height - 1);
    dc.SetBrush(wxBrush(dark[ring]));
    dc.DrawRectangle(r.x, r.GetBottom(), r.width, 1);
    dc.DrawRectangle(r.GetRight(), r.y, 1, r.height);
  }
}

class StatusWindow : public wxWindow {
 public:
  StatusWindow(wxWindow* parent, int width, int height, const std::string& text)
      : wxWindow(parent, wxID_ANY, wxPoint(100, 100), wxSize(width, height),
                 wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
        text_(text) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_WAIT));
    Bind(wxEVT_PAINT, &StatusWindow::OnPaint, this);
  }

  void SetText(const std::string& text) {
    text_ = text;
    ++serial_;
  }
  bool ShowsCurrentText() const { return paintedSerial_ == serial_; }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxRect box(GetClientSize());
    PaintDialogFrame(dc, box);
    PaintStatusMessage(dc, wxRect(box).Deflate(kFrameWidth), text_);
    paintedSerial_ = serial_;
  }

  std::string text_;
  long serial_ = 1;
  long paintedSerial_ = 0;
};

// Whether the window's top-level window is not on the screen yet: shown,
// but not yet mapped by the display (a start's main window, before the
// window manager has placed it). A box on it is painted with the window's
// first frame, at the caller's next message pump; waiting for it would only
// hold back the caller's work (a start's file read) for the window
// manager's answer.
bool AwaitsItsFirstMap(wxWindow* window) {
  using WidgetWindow = void* (*)(void*);
  using WindowState = int (*)(void*);
  static WidgetWindow widgetWindow = nullptr;
  static WindowState windowState = nullptr;
  static const bool found = [] {
    qv::FindToolkitFunction(&widgetWindow, "gtk_widget_get_window");
    qv::FindToolkitFunction(&windowState, "gdk_window_get_state");
    return widgetWindow && windowState;
  }();
  wxWindow* top = wxGetTopLevelParent(window);
  if (!found || !top || !top->IsShown() || !top->GetHandle()) return false;
  void* gdkWindow = widgetWindow(top->GetHandle());
  constexpr int kWithdrawn = 1;  // the display has not mapped it
  return gdkWindow && (windowState(gdkWindow) & kWithdrawn) != 0;
}

// The caller is busy and will not return to the event loop for a while, so
// the window is painted now. Should the toolkit still hold the paint back,
// the paint, map and expose events it has queued are handled here until
// the current text is on the screen (at most a quarter of a second); user
// input stays queued for the caller's own message pump.
void PaintNow(StatusWindow* window) {
  qv::PaintWindowNow(window);
  if (window->ShowsCurrentText() || !wxTheApp || AwaitsItsFirstMap(window)) return;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxEventLoopBase> temporary;
  if (!loop) {
    temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
    loop = temporary.get();
  }
  if (!loop || loop->IsYielding()) return;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  for (;;) {
    loop->YieldFor(wxEVT_CATEGORY_UI);
    if (window->ShowsCurrentText() || std::chrono::steady_clock::now() >= end) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

class WxStatusMessageUi : public StatusMessageUi {
 public:
  explicit WxStatusMessageUi(wxWindow* main) : main_(main) {}

  void Create(int width, int height, const std::string& text) override {
    // A box closed since the event loop last ran is still on the screen:
    // the next step's text goes into it, which spares the display a window
    // taken down and put up again between steps that follow each other.
    if (window_ && closing_ && window_->GetParent() == Parent()) {
      closing_ = false;
      if (window_->GetSize() != wxSize(width, height)) window_->SetSize(width, height);
      Repaint(text);
      return;
    }
    DestroyNow();
    wxWindow* parent = Parent();
    if (!parent) return;  // nothing to hang the box on yet
    window_ = new StatusWindow(parent, width, height, text);
    window_->Show();
    window_->Raise();
    PaintNow(window_);
    lastPaint_ = std::chrono::steady_clock::now();
  }

  void Repaint(const std::string& text) override {
    if (!window_) return;
    window_->SetText(text);
    // Readers update the text per block or per variable; waiting for the
    // screen each time would cost a frame per update, so a text that comes
    // soon after the last one painted is only queued for the next frame.
    auto now = std::chrono::steady_clock::now();
    if (now - lastPaint_ < std::chrono::milliseconds(100)) {
      window_->Refresh();
      return;
    }
    PaintNow(window_);
    lastPaint_ = std::chrono::steady_clock::now();
  }

  // The box goes once the program is back in its event loop (until then
  // the screen keeps showing it anyway), unless another step's text comes
  // first.
  void Close() override {
    if (!window_ || closing_) return;
    closing_ = true;
    if (!wxTheApp) {
      DestroyNow();
      return;
    }
    wxTheApp->CallAfter([this, window = window_.get()] {
      if (closing_ && window_.get() == window) DestroyNow();
    });
  }

  void DestroyNow() {
    if (window_) window_->Destroy();
    window_ = nullptr;
    closing_ = false;
  }

  StatusWindow* window() const { return closing_ ? nullptr : window_.get(); }
  void SetMain(wxWindow* main) { main_ = main; }

 private:
  wxWindow* Parent() const { return main_ ? main_ : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr); }

  wxWindow* main_;
  // Weak: the box goes with its parent window.
  wxWeakRef<StatusWindow> window_;
  bool closing_ = false;
  std::chrono::steady_clock::time_point lastPaint_;
};

WxStatusMessageUi* gWxStatusUi = nullptr;

}  // namespace

bool RegisterStatusMessageClass(wxWindow* mainWindow) {
  if (gWxStatusUi) {
    gWxStatusUi->DestroyNow();
    gWxStatusUi->SetMain(mainWindow);
  } else {
    gWxStatusUi = new WxStatusMessageUi(mainWindow);  // lives as long as the program
  }
  SetStatusMessageUi(gWxStatusUi);
  ResetStatusMessageState();
  return true;
}

wxWindow* StatusMessageWindow() { return gWxStatusUi ? gWxStatusUi->window() : nullptr; }

std::vector<std::string> WrapStatusText(wxDC& dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Words are kept whole where they fit; a word wider than the area is
    // broken at the last character that fits.
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
      std::size_t wordEnd = para.find(' ', i);
      if (wordEnd == std::string::npos) wordEnd = para.size();
      std::string word = para.substr(i, wordEnd - i);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (dc.GetTextExtent(wxString::FromUTF8(candidate)).x <= width || line.empty()) {
        if (line.empty() && dc.GetTextExtent(wxString::FromUTF8(word)).x > width) {
          std::string piece;
          for (char c : word) {
            if (!piece.empty() && dc.GetTextExtent(wxString::FromUTF8(piece + c)).x > width) {
              lines.push_back(piece);
              piece.clear();
            }
            piece += c;
          }
          line = piece;
        } else {
          line = candidate;
        }
      } else {
        lines.push_back(line);
        line.clear();
        continue;  // the word starts the next line
      }
      i = wordEnd + 1;
    }
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void PaintStatusMessage(wxDC& dc, const wxRect& area, const std::string& text) {
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetBrush(wxBrush(kStatusBackground));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(area);
  dc.SetTextForeground(*wxBLACK);
  wxRect inner = area;
  inner.Deflate(10);
  if (inner.width <= 0 || inner.height <= 0) return;
  dc.SetClippingRegion(inner);
  int y = inner.y;
  int lineHeight = dc.GetCharHeight();
  for (const std::string& line : WrapStatusText(dc, text, inner.width)) {
    if (y >= inner.GetBottom()) break;
    dc.DrawText(wxString::FromUTF8(line), inner.x, y);
    y += lineHeight;
  }
  dc.DestroyClippingRegion();
}

}  // namespace qv::viewer
