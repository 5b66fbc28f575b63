// A picture painted again and again from the same bitmap: the display keeps
// a copy of it, so a paint sends no pixels.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <memory>

namespace qv {

class DisplayBitmap {
 public:
  DisplayBitmap();
  ~DisplayBitmap();
  DisplayBitmap(const DisplayBitmap&) = delete;
  DisplayBitmap& operator=(const DisplayBitmap&) = delete;

  // Paints the part of bitmap from its origin, width by height pixels, at
  // the origin of dc. On an X display the first paint puts a copy of the
  // bitmap on the display and later ones copy from it there; elsewhere,
  // and where the display's pixels are not the bitmap's, the bitmap is
  // drawn as any other.
  void Paint(wxDC& dc, wxBitmap& bitmap, int width, int height);
  // The bitmap changed, or another comes: the next paint copies it anew.
  void Forget();
  // Whether the display holds a copy (paints come from it).
  bool HasCopy() const { return copy_ != nullptr; }

 private:
  struct Copy;
  bool PaintFromDisplay(wxDC& dc, wxBitmap& bitmap, int width, int height);
  std::unique_ptr<Copy> copy_;
  bool unusable_ = false;  // the display cannot take the bitmap's pixels
};

}  // namespace qv
