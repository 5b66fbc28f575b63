#include "common/ui/wx_bitmap_memory.h"

#include <cairo.h>
#include <unistd.h>
#include <wx/graphics.h>

namespace qv {

BitmapPixelRows BitmapPixelRowsOf(wxMemoryDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  cairo_surface_t* surface = cr ? cairo_get_target(cr) : nullptr;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return {};
  cairo_surface_flush(surface);
  BitmapPixelRows rows;
  rows.data = cairo_image_surface_get_data(surface);
  rows.stride = cairo_image_surface_get_stride(surface);
  rows.width = cairo_image_surface_get_width(surface);
  rows.height = cairo_image_surface_get_height(surface);
  rows.alpha = format == CAIRO_FORMAT_ARGB32;
  if (!rows.data || rows.stride <= 0 || rows.width <= 0 || rows.height <= 0) return {};
  return rows;
}

std::span<unsigned char> BitmapPixelMemory(wxMemoryDC& dc) {
  const BitmapPixelRows rows = BitmapPixelRowsOf(dc);
  if (!rows.data) return {};
  return {rows.data, static_cast<std::size_t>(rows.stride) * static_cast<std::size_t>(rows.height)};
}

void MakeMemoryReady(std::span<unsigned char> memory) {
  // A write of what each page holds already: asking the system only to map
  // the pages leaves the larger part of the cost (on virtual machines the
  // host's own first touch) to the first real write.
  const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
  for (std::size_t at = 0; at < memory.size(); at += static_cast<std::size_t>(page)) {
    volatile unsigned char* byte = memory.data() + at;
    *byte = *byte;
  }
}

}  // namespace qv
