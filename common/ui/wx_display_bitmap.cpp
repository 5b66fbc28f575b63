#include "common/ui/wx_display_bitmap.h"

#include <cairo.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "common/ui/toolkit_functions.h"
#include "common/ui/wx_bitmap_memory.h"

// Last: its macros (None, Status, True) would rename what the other headers
// declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>

namespace qv {

namespace {

// The toolkit's trap of the display's errors, so that a copy the display
// cannot make is drawn as before instead of ending the program.
struct ErrorTrap {
  void* (*defaultDisplay)() = nullptr;
  void (*push)(void*) = nullptr;
  int (*pop)(void*) = nullptr;
};

const ErrorTrap& Trap() {
  static const ErrorTrap trap = [] {
    ErrorTrap t;
    FindToolkitFunction(&t.defaultDisplay, "gdk_display_get_default");
    FindToolkitFunction(&t.push, "gdk_x11_display_error_trap_push");
    FindToolkitFunction(&t.pop, "gdk_x11_display_error_trap_pop");
    return t;
  }();
  return trap;
}

// Whether the X surface takes the rows' pixels as they are: 24 colour bits
// of 32, red highest, in the machine's byte order.
bool TakesPixelsAsTheyAre(cairo_surface_t* target, const BitmapPixelRows& rows) {
  Display* display = cairo_xlib_surface_get_display(target);
  Visual* visual = cairo_xlib_surface_get_visual(target);
  if (!display || !visual || cairo_xlib_surface_get_depth(target) != 24 || rows.alpha) return false;
  if (visual->red_mask != 0xff0000 || visual->green_mask != 0x00ff00 || visual->blue_mask != 0x0000ff) return false;
  const int order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return ImageByteOrder(display) == order;
}

// Whether the context maps the picture's pixels one to one on the surface's.
bool MapsPixelsOneToOne(cairo_t* cr, cairo_surface_t* target) {
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(target, &sx, &sy);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return sx == 1 && sy == 1 && m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
         m.y0 == std::floor(m.y0);
}

}  // namespace

struct DisplayBitmap::Copy {
  Display* display = nullptr;
  Pixmap pixmap = 0;
  cairo_surface_t* surface = nullptr;
  ~Copy() {
    if (surface) cairo_surface_destroy(surface);
    if (pixmap) XFreePixmap(display, pixmap);
  }
};

DisplayBitmap::DisplayBitmap() = default;
DisplayBitmap::~DisplayBitmap() = default;

void DisplayBitmap::Forget() {
  copy_.reset();
  unusable_ = false;
}

void DisplayBitmap::Paint(wxDC& dc, wxBitmap& bitmap, int width, int height) {
  if (!bitmap.IsOk()) return;
  width = std::min(width, bitmap.GetWidth());
  height = std::min(height, bitmap.GetHeight());
  if (width < 1 || height < 1) return;
  if (PaintFromDisplay(dc, bitmap, width, height)) return;
  wxMemoryDC source(bitmap);
  dc.Blit(0, 0, width, height, &source, 0, 0);
}

bool DisplayBitmap::PaintFromDisplay(wxDC& dc, wxBitmap& bitmap, int width, int height) {
  if (unusable_) return false;
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  cairo_surface_t* target = cr ? cairo_get_target(cr) : nullptr;
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB || !MapsPixelsOneToOne(cr, target))
    return false;

  if (!copy_) {
    // Drawing an image on an X surface sends it through memory shared with
    // the display, fresh for the first picture, which both sides then pay
    // for page by page; the rows go through the connection instead, once.
    const ErrorTrap& trap = Trap();
    void* gdkDisplay = trap.defaultDisplay ? trap.defaultDisplay() : nullptr;
    if (!gdkDisplay || !trap.push || !trap.pop) {
      unusable_ = true;
      return false;
    }
    wxMemoryDC source(bitmap);
    const BitmapPixelRows rows = BitmapPixelRowsOf(source);
    if (!rows.data || !TakesPixelsAsTheyAre(target, rows)) {
      unusable_ = true;
      return false;
    }
    Display* display = cairo_xlib_surface_get_display(target);
    Visual* visual = cairo_xlib_surface_get_visual(target);
    XImage* image = XCreateImage(display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(rows.data),
                                 static_cast<unsigned>(rows.width), static_cast<unsigned>(rows.height), 32,
                                 rows.stride);
    if (!image || image->bits_per_pixel != 32) {
      if (image) {
        image->data = nullptr;
        XDestroyImage(image);
      }
      unusable_ = true;
      return false;
    }
    auto copy = std::make_unique<Copy>();
    copy->display = display;
    trap.push(gdkDisplay);
    copy->pixmap = XCreatePixmap(display, cairo_xlib_surface_get_drawable(target), static_cast<unsigned>(rows.width),
                                 static_cast<unsigned>(rows.height), 24);
    GC context = XCreateGC(display, copy->pixmap, 0, nullptr);
    XPutImage(display, copy->pixmap, context, image, 0, 0, 0, 0, static_cast<unsigned>(rows.width),
              static_cast<unsigned>(rows.height));
    XFreeGC(display, context);
    const bool failed = trap.pop(gdkDisplay) != 0;
    image->data = nullptr;  // the rows stay the bitmap's
    XDestroyImage(image);
    if (failed) {
      // The pixmap may not exist: its end is trapped too.
      trap.push(gdkDisplay);
      XFreePixmap(display, copy->pixmap);
      trap.pop(gdkDisplay);
      copy->pixmap = 0;
      unusable_ = true;
      return false;
    }
    copy->surface = cairo_xlib_surface_create(display, copy->pixmap, visual, rows.width, rows.height);
    if (cairo_surface_status(copy->surface) != CAIRO_STATUS_SUCCESS) {
      unusable_ = true;
      return false;
    }
    copy_ = std::move(copy);
  }

  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, copy_->surface, 0, 0);
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace qv
