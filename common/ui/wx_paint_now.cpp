#include "common/ui/wx_paint_now.h"

#include "common/ui/toolkit_functions.h"

namespace qv {

namespace {

struct Allocation {
  int x, y, width, height;
};
struct Requisition {
  int width, height;
};

// The toolkit functions that place a child.
struct Toolkit {
  void (*getAllocation)(void*, Allocation*) = nullptr;
  int (*getDirection)(void*) = nullptr;
  void (*getPreferredSize)(void*, Requisition*, Requisition*) = nullptr;
  void (*sizeAllocate)(void*, Allocation*) = nullptr;
};

const Toolkit& Gtk() {
  static const Toolkit toolkit = [] {
    Toolkit t;
    FindToolkitFunction(&t.getAllocation, "gtk_widget_get_allocation");
    FindToolkitFunction(&t.getDirection, "gtk_widget_get_direction");
    FindToolkitFunction(&t.getPreferredSize, "gtk_widget_get_preferred_size");
    FindToolkitFunction(&t.sizeAllocate, "gtk_widget_size_allocate");
    return t;
  }();
  return toolkit;
}

// A child shown since the toolkit last laid out its window has no place on
// the screen yet, and nothing of it can be painted: the toolkit places it
// in its next frame, and draws frames at most sixty times a second, so a
// box put up just after a frame waited up to 17 ms for it. The child gets
// now the place that layout will give it (its rectangle in the parent, the
// parent neither scrolled nor mirrored here); the layout then finds it
// there already.
void PlaceNow(wxWindow* window) {
  const Toolkit& gtk = Gtk();
  if (!gtk.getAllocation || !gtk.getDirection || !gtk.getPreferredSize || !gtk.sizeAllocate) return;
  if (window->IsTopLevel() || !window->GetParent() || !window->IsShown()) return;
  void* widget = window->GetHandle();
  if (!widget) return;
  const wxRect rect = window->GetRect();
  if (rect.width < 1 || rect.height < 1) return;
  Allocation now{};
  gtk.getAllocation(widget, &now);
  if (now.x == rect.x && now.y == rect.y && now.width == rect.width && now.height == rect.height) return;
  constexpr int kRightToLeft = 2;
  if (gtk.getDirection(widget) == kRightToLeft) return;  // the parent mirrors its children's places itself
  // The toolkit wants a size asked for before one is given.
  Requisition minimum{}, natural{};
  gtk.getPreferredSize(widget, &minimum, &natural);
  Allocation place{rect.x, rect.y, rect.width, rect.height};
  gtk.sizeAllocate(widget, &place);
}

}  // namespace

void PaintWindowNow(wxWindow* window) {
  if (!window) return;
  PlaceNow(window);
  window->Refresh();
  window->Update();
}

}  // namespace qv
