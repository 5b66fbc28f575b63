#include "common/ui/wx_bitmap_memory.h"

#include <cairo.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wx/graphics.h>

#include <cstdint>

namespace qv {

std::span<unsigned char> BitmapPixelMemory(wxMemoryDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
  cairo_surface_t* surface = cr ? cairo_get_target(cr) : nullptr;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int height = cairo_image_surface_get_height(surface);
  if (!data || stride <= 0 || height <= 0) return {};
  return {data, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)};
}

void MakeMemoryReady(std::span<unsigned char> memory) {
  if (memory.empty()) return;
  const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
  const auto mask = static_cast<std::uintptr_t>(page - 1);
  const auto start = reinterpret_cast<std::uintptr_t>(memory.data()) & ~mask;
  const auto end = (reinterpret_cast<std::uintptr_t>(memory.data()) + memory.size() + mask) & ~mask;
  // The system fills the page tables without writing the memory (so the
  // pages shared with neighbouring blocks are safe too).
  if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0) return;
  // Older systems: a write of what each page of the block holds already.
  for (std::size_t at = 0; at < memory.size(); at += static_cast<std::size_t>(page)) {
    volatile unsigned char* byte = memory.data() + at;
    *byte = *byte;
  }
}

}  // namespace qv
