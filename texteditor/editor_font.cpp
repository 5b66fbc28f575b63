#include "texteditor/editor_font.h"

namespace qv::texteditor {

namespace {

// Cell heights by size (row) and face (column: Courier, FIXEDSYS, Courier New).
constexpr int kFontHeights[3][3] = {
    {10, 10, 16},  // small
    {0, 0, 0},     // medium: the face's own height
    {20, 32, 32},  // large
};

}  // namespace

EditorFont MakeEditorFont(int faceIndex, int sizeIndex) {
  EditorFont font;
  int column = 1;
  if (faceIndex == 0) {
    font.faceName = "Courier";
    column = 0;
  } else if (faceIndex == 2) {
    font.faceName = "Courier New";
    column = 2;
  } else {
    font.faceName = "FIXEDSYS";
  }
  const int row = (sizeIndex == 0 || sizeIndex == 2) ? sizeIndex : 1;
  font.height = kFontHeights[row][column];
  return font;
}

std::string ScreenFaceName(const EditorFont& font) {
  if (font.faceName == "FIXEDSYS") return "Monospace";
  return font.faceName;
}

int ScreenPixelHeight(const EditorFont& font) {
  if (font.height <= 0) return 0;
  // A cell is about 8/7 of the character height of these faces.
  return (font.height * 7 + 4) / 8;
}

}  // namespace qv::texteditor
