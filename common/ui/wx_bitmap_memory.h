// The pixel memory of a bitmap, and making fresh memory ready ahead of its
// first use.
#pragma once

#include <wx/dcmemory.h>

#include <span>

namespace qv {

// The bytes of the pixels of the bitmap the DC draws into; empty when the
// toolkit keeps them where the program cannot reach them.
std::span<unsigned char> BitmapPixelMemory(wxMemoryDC& dc);

// Has the system give the memory its pages now, its contents unchanged, so
// that the first drawing into it does not wait for them page by page. Runs
// on any thread while nothing else uses the memory.
void MakeMemoryReady(std::span<unsigned char> memory);

}  // namespace qv
