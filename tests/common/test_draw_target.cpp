// The drawing target's own rules, checked through the recording target.
#include <gtest/gtest.h>

#include "common/recording_target.h"

namespace qv {
namespace {

// A pen or brush equal to the current one records nothing, so each repeated call leaves a single
// entry. Text colour, background colour and opacity share one record: changing only the opacity
// restates all three, so the last two entries differ in their final word alone.
TEST(DrawTarget, StateChangesReachTheDeviceOnlyWhenTheyChangeSomething) {
  RecordingTarget t;
  PenSpec pen{PenStyle::Dash, 3, {255, 0, 0}};
  t.SetPen(pen);
  t.SetPen(pen);
  t.SetBrush({BrushStyle::Null, {}});
  t.SetBrush({BrushStyle::Null, {}});
  t.SetTextColour({0, 0, 255});
  t.SetOpaqueText(true);
  EXPECT_EQ(t.Calls(), (std::vector<std::string>{"Pen dash 3 FF0000", "Brush null 000000",
                                                  "TextColour 0000FF FFFFFF transparent",
                                                  "TextColour 0000FF FFFFFF opaque"}));
}

TEST(DrawTarget, LineToDrawsFromTheCurrentPositionAndMovesIt) {
  RecordingTarget t;
  t.MoveTo(10, 20);
  t.LineTo(30, 20);
  t.LineTo(30, 40);
  EXPECT_EQ(t.Drawing(), (std::vector<std::string>{"Line 10 20 30 20", "Line 30 20 30 40"}));
  EXPECT_EQ(t.CurrentPosition(), (DevicePoint{30, 40}));
}

TEST(DrawTarget, TextAtCurrentContinuesAlongItsBaseLine) {
  RecordingTarget t;
  FontSpec f;
  f.height = 10;  // average width 5
  ASSERT_TRUE(t.SetFont(f));
  t.MoveTo(100, 50);
  // At 5 a character, two characters move x from 100 to 110 and the third to 115.
  t.DrawTextAtCurrent("ab");
  t.DrawTextAtCurrent("c");
  EXPECT_EQ(t.CurrentPosition(), (DevicePoint{115, 50}));

  f.escapement = 900;  // reads upwards: the position climbs
  ASSERT_TRUE(t.SetFont(f));
  t.MoveTo(100, 50);
  // Escapement counts tenths of a degree, so 900 is a quarter turn; y grows downwards, so four
  // characters take it from 50 to 30.
  t.DrawTextAtCurrent("abcd");
  EXPECT_EQ(t.CurrentPosition(), (DevicePoint{100, 30}));

  t.SetTextAlign(TextHAlign::Centre, TextVAlign::Top);
  // Centred text leaves the position alone, while right-aligned text moves it back: "ab" is 10
  // wide, so x goes from 100 to 90.
  t.DrawTextAtCurrent("abcd");
  EXPECT_EQ(t.CurrentPosition(), (DevicePoint{100, 30}));
  t.SetTextAlign(TextHAlign::Right, TextVAlign::Top);
  f.escapement = 0;
  ASSERT_TRUE(t.SetFont(f));
  t.DrawTextAtCurrent("ab");
  EXPECT_EQ(t.CurrentPosition(), (DevicePoint{90, 30}));
}

// Offsets run from the reference point to the box's origin. The quarter turn maps a flat offset
// (x, y) to (y, -x): right and top give (-40, 0) flat and (0, 40) upwards.
TEST(DrawTarget, TextBoxOriginFollowsAlignmentAndTurnsWithTheText) {
  TextSize s{40, 10};
  const int ascent = 8;
  struct Case {
    TextHAlign h;
    TextVAlign v;
    int escapement;
    DevicePoint origin;
  } cases[] = {
      {TextHAlign::Left, TextVAlign::Top, 0, {0, 0}},
      {TextHAlign::Centre, TextVAlign::Baseline, 0, {-20, -8}},
      {TextHAlign::Right, TextVAlign::Bottom, 0, {-40, -10}},
      // Upward text: its top edge faces left, its start is at the bottom.
      {TextHAlign::Left, TextVAlign::Top, 900, {0, 0}},
      {TextHAlign::Right, TextVAlign::Top, 900, {0, 40}},
      {TextHAlign::Left, TextVAlign::Bottom, 900, {-10, 0}},
      {TextHAlign::Centre, TextVAlign::Baseline, 900, {-8, 20}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextBoxOrigin(s, ascent, c.h, c.v, c.escapement), c.origin)
        << static_cast<int>(c.h) << " " << static_cast<int>(c.v) << " " << c.escapement;
  }
}

TEST(DrawTarget, FontsThatCannotBeMadeLeaveThePreviousOne) {
  RecordingTarget t;
  FontSpec good;
  good.height = 12;
  ASSERT_TRUE(t.SetFont(good));
  t.FailFonts(true);
  FontSpec bad = good;
  bad.face = "No Such Face";
  EXPECT_FALSE(t.SetFont(bad));
  EXPECT_EQ(t.Font(), good);
  // Measuring still uses the old font: three characters at half the height of 12 are 18 wide.
  EXPECT_EQ(t.TextExtent("abc"), (TextSize{18, 12}));
}

TEST(DrawTarget, ClipBoxesAreOrderedAndCanBeRemoved) {
  RecordingTarget t;
  // Both corners come in reversed order and are sorted on each axis.
  t.SetClip({50, 60, 10, 20});
  EXPECT_TRUE(t.HasClip());
  EXPECT_EQ(t.Clip(), (DeviceRect{10, 20, 50, 60}));
  t.ResetClip();
  EXPECT_FALSE(t.HasClip());
  EXPECT_EQ(t.Calls(), (std::vector<std::string>{"Clip 10 20 50 60", "Clip off"}));
}

TEST(DrawTarget, MonochromeDevicesShowOnlyBlackAndWhite) {
  RecordingTarget colour;
  EXPECT_EQ(colour.NearestColour({0, 0, 128}), (DrawColour{0, 0, 128}));
  // The final true makes the device monochrome: dark blue falls to black and light grey rises to
  // white.
  RecordingTarget mono(DeviceInfo{DeviceKind::Bitmap, 100, 100, 96, 96, true});
  EXPECT_EQ(mono.NearestColour({0, 0, 128}), (DrawColour{0, 0, 0}));
  EXPECT_EQ(mono.NearestColour({192, 192, 192}), (DrawColour{255, 255, 255}));
}

}  // namespace
}  // namespace qv
