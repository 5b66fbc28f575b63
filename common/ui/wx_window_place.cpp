#include "common/ui/wx_window_place.h"

#include <wx/toplevel.h>

#include "common/ui/toolkit_functions.h"

namespace qv {
namespace {

// Whether the window manager has mapped the window; true where that cannot
// be asked (another toolkit), where moves reach the window at once.
bool Mapped(wxTopLevelWindow* window) {
  using MappedFunction = int (*)(void*);
  static MappedFunction mapped = [] {
    MappedFunction f = nullptr;
    FindToolkitFunction(&f, "gtk_widget_get_mapped");
    return f;
  }();
  void* widget = window->GetHandle();
  return !mapped || !widget || mapped(widget) != 0;
}

}  // namespace

void PlaceTopLevelWindow(wxTopLevelWindow* window, int left, int top, int width, int height) {
  if (!window) return;
  if (window->IsShown() && !Mapped(window)) {
    window->Hide();
    window->SetSize(left, top, width, height);
    window->Show();
    return;
  }
  window->SetSize(left, top, width, height);
}

}  // namespace qv
