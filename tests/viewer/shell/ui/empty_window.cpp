// What the viewer's start is measured against: the same toolkit, started as
// the viewer starts it, opening an empty window of the viewer's size,
// maximised as the viewer's default placement asks, and ending once the
// display has drawn its first frame of the window's final size, as the
// viewer ends after its first plot (QV_EXIT_AFTER_FIRST_PLOT). Under a
// window manager that frame is the first one drawn once the window manager
// has maximised the window.
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Whether a window manager runs on the display: it names its check window
// on the root window. Without one nothing maximises the window.
bool WindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  bool named = false;
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &after, &data) == Success &&
            type == XA_WINDOW && count == 1;
    if (data) XFree(data);
  }
  XCloseDisplay(display);
  return named;
}

class EmptyPanel : public wxPanel {
 public:
  explicit EmptyPanel(wxWindow* parent) : wxPanel(parent) { Bind(wxEVT_PAINT, &EmptyPanel::OnPaint, this); }

 private:
  void OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    if (exitQueued_) return;
    auto* frame = static_cast<wxFrame*>(GetParent());
    static const bool windowManager = WindowManagerRuns();
    if (windowManager && (!frame->IsMaximized() || GetSize() != frame->GetClientSize())) return;
    exitQueued_ = true;
    // The frame is drawn once the display answers a question asked after it.
    CallAfter([] {
      [[maybe_unused]] const wxPoint pointer = wxGetMousePosition();
      std::fflush(nullptr);
      std::_Exit(0);
    });
  }
  bool exitQueued_ = false;
};

class EmptyWindowApp : public wxApp {
 public:
  // As the viewer: no OpenGL driver loaded with the display.
  EmptyWindowApp() { ::setenv("GDK_GL", "disable", 0); }
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Empty", wxDefaultPosition, wxSize(1100, 760));
    new EmptyPanel(frame);
    frame->Show();
    frame->Maximize(true);
    return true;
  }
};

}  // namespace

wxIMPLEMENT_APP(EmptyWindowApp);
