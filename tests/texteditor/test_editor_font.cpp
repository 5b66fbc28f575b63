/*
 * Checks the editor's font choice and its line-end handling. A face index and a size index make an
 * EditorFont, from which the screen's face name and pixel height follow; the two indices, not the
 * font, are what the profile keeps. The line-end tests need no shared state: they detect a style
 * from text and rewrite text in a style.
 */
#include "texteditor/editor_font.h"

#include <gtest/gtest.h>

#include "texteditor/editor_profile.h"
#include "texteditor/editor_state.h"
#include "texteditor/line_end_style.h"

namespace {

using namespace qv::texteditor;

TEST(EditorFont, HeightsByFaceAndSize) {
  struct Case {
    int face, size, height;
    const char* name;
  };
  // The last two rows are out of range: face 7 falls back to FIXEDSYS, and size 9 gets height 0 as
  // size 1 does.
  const Case cases[] = {
      {0, 0, 10, "Courier"},  {1, 0, 10, "FIXEDSYS"}, {2, 0, 16, "Courier New"},
      {0, 1, 0, "Courier"},   {1, 1, 0, "FIXEDSYS"},  {2, 1, 0, "Courier New"},
      {0, 2, 20, "Courier"},  {1, 2, 32, "FIXEDSYS"}, {2, 2, 32, "Courier New"},
      {7, 2, 32, "FIXEDSYS"}, {0, 9, 0, "Courier"},
  };
  for (const Case& c : cases) {
    const EditorFont font = MakeEditorFont(c.face, c.size);
    EXPECT_EQ(font.height, c.height) << c.face << "/" << c.size;
    EXPECT_EQ(font.faceName, c.name) << c.face;
    EXPECT_EQ(font.weight, 400);
    EXPECT_EQ(font.pitchAndFamily, 1);
  }
  // FIXEDSYS is shown in another face, while Courier New keeps its name. A height of 0 stays 0,
  // but 32 becomes 28 pixels.
  EXPECT_EQ(ScreenFaceName(MakeEditorFont(1, 1)), "Monospace");
  EXPECT_EQ(ScreenFaceName(MakeEditorFont(2, 1)), "Courier New");
  EXPECT_EQ(ScreenPixelHeight(MakeEditorFont(1, 1)), 0);
  EXPECT_EQ(ScreenPixelHeight(MakeEditorFont(1, 2)), 28);
}

TEST(EditorFont, ProfileKeepsTheIndices) {
  ResetEditorState();
  MapProfileStore profile;
  // The store is still empty, so these are the defaults.
  ReadFontProfile(profile);
  EXPECT_EQ(gEditorState.fontFaceIndex, kFontFixedSys);
  EXPECT_EQ(gEditorState.fontSizeIndex, kFontMedium);
  gEditorState.fontFaceIndex = kFontCourier;
  gEditorState.fontSizeIndex = kFontLarge;
  WriteFontProfile(profile);
  // Without this reset the values read back could be leftovers of the assignments above.
  ResetEditorState();
  ReadFontProfile(profile);
  EXPECT_EQ(gEditorState.fontFaceIndex, kFontCourier);
  EXPECT_EQ(gEditorState.fontSizeIndex, kFontLarge);
  EXPECT_EQ(profile.GetInt("PelrotEditor", "FontSizeIndex", -1), 2);
  // No fixture cleans up here, so the test leaves fresh state for the next one.
  ResetEditorState();
}

TEST(LineEndStyle, DetectedFromTheFirstLineEndAndKeptOnEveryLine) {
  struct Case {
    const char* text;
    LineEndStyle style;
    const char* name;
  };
  const Case cases[] = {{"a\r\nb\n", LineEndStyle::kDos, "DOS"},
                        {"a\nb\r\n", LineEndStyle::kUnix, "UNIX"},
                        {"a\rb\r", LineEndStyle::kMac, "MAC"},
                        {"no line end", LineEndStyle::kDos, "DOS"},
                        {"", LineEndStyle::kDos, "DOS"}};
  for (const Case& c : cases) {
    EXPECT_EQ(DetectLineEndStyle(c.text), c.style) << c.text;
    EXPECT_STREQ(LineEndStyleName(DetectLineEndStyle(c.text)), c.name);
  }
  // A lone LF, a CRLF pair and a lone CR each count as one line end, and the unfinished last line
  // gains none.
  EXPECT_EQ(ApplyLineEndStyle("a\nb\r\nc\rd", LineEndStyle::kDos), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(ApplyLineEndStyle("a\r\nb\r\n", LineEndStyle::kUnix), "a\nb\n");
  EXPECT_EQ(ApplyLineEndStyle("a\r\n\r\nb", LineEndStyle::kMac), "a\r\rb");
}

}  // namespace
