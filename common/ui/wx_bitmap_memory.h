// The pixel memory of a bitmap, and making fresh memory ready ahead of its
// first use.
#pragma once

#include <wx/dcmemory.h>

#include <span>

namespace qv {

// The pixel rows of the bitmap a DC draws into: 32 bits a pixel, the
// machine's own byte order, stride bytes from one row to the next.
struct BitmapPixelRows {
  unsigned char* data = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  bool alpha = false;  // the fourth byte is the pixel's opacity, else unused
};

// The rows of the bitmap the DC draws into, drawing so far in them; data
// is null when the toolkit keeps them where the program cannot reach them.
BitmapPixelRows BitmapPixelRowsOf(wxMemoryDC& dc);

// The bytes of the pixels of the bitmap the DC draws into; empty when the
// toolkit keeps them where the program cannot reach them.
std::span<unsigned char> BitmapPixelMemory(wxMemoryDC& dc);

// Has the system give the memory its pages now, its contents unchanged, so
// that the first drawing into it does not wait for them page by page. Runs
// on any thread while nothing else uses the memory.
void MakeMemoryReady(std::span<unsigned char> memory);

}  // namespace qv
