// The editor's font: a face and a size index, turned into a font record the
// way the editor has always described its font (cell height in pixels, 0 for
// the face's own height), and from there into a screen font here.
#pragma once

#include <string>

namespace qv::texteditor {

struct EditorFont {
  int height = 0;          // cell height in pixels; 0 = the face's default
  int weight = 400;
  int pitchAndFamily = 1;  // fixed pitch
  std::string faceName;    // "Courier", "Courier New" or "FIXEDSYS"
};

// Face index 0 Courier, 2 Courier New, anything else FIXEDSYS; size index 0
// small, 2 large, anything else medium.
EditorFont MakeEditorFont(int faceIndex, int sizeIndex);

// The face to ask the desktop for: the Courier faces are matched by the
// font configuration (to a metric-compatible face when the face itself is
// missing); FIXEDSYS has no counterpart and becomes the desktop's monospace.
std::string ScreenFaceName(const EditorFont& font);

// The character height in pixels to ask for: the cell height less the
// leading a cell adds; 0 means the default size (kDefaultEditorPointSize).
int ScreenPixelHeight(const EditorFont& font);
inline constexpr int kDefaultEditorPointSize = 10;

}  // namespace qv::texteditor
