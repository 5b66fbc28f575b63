/*
 * Checks how number and integer fields travel between a value and an edit box, with an in-memory
 * dialog in place of a window. Showing a field writes its text and clears its changed mark;
 * reading takes the text back only if the box was modified. A read returns 0 for an untouched box
 * and 1 for an edit taken over, while a number field returns -1 for text that is no number. Tests
 * therefore show a field, type into its box and then read it.
 */
#include "viewer/plot/number_field.h"

#include <gtest/gtest.h>

#include <map>

namespace qv::viewer {
namespace {

// Edit boxes as the fields see them: setting text clears the modification
// flag; Type() stands for the user typing.
class FakeDialog : public FieldDialog {
 public:
  struct Box {
    std::string text;
    bool modified = false;
  };
  void SetFieldText(int id, const std::string& text) override { boxes[id] = {text, false}; }
  std::string GetFieldText(int id, int maxChars) override { return boxes[id].text.substr(0, maxChars); }
  // Looking up an id that was never set creates an empty, unmodified box, so no box has to be
  // prepared.
  bool IsFieldModified(int id) override { return boxes[id].modified; }
  void SetFieldModified(int id, bool modified) override { boxes[id].modified = modified; }
  void Type(int id, const std::string& text) { boxes[id] = {text, true}; }
  std::map<int, Box> boxes;
};

constexpr double kUnset = 9.99e299;

TEST(NumberField, ShowsEngineeringNotationAndUnsetAsEmpty) {
  FakeDialog dialog;
  struct Case {
    double value;
    int digits;
    const char* shown;
  };
  // Both signs of the unset number show as empty, and so does 1e300, which lies beyond it.
  const Case cases[] = {{10000, 5, "10K"}, {0.00047, -1, "470u"}, {kUnset, 5, ""}, {-kUnset, 5, ""}, {1e300, 5, ""}};
  for (const auto& c : cases) {
    // The field starts with changed at 1, so the check for 0 below proves that showing clears it.
    NumberField f{101, c.digits, 20, 1, c.value};
    EXPECT_EQ(ShowNumberField(dialog, &f), 1);
    EXPECT_EQ(dialog.boxes[101].text, c.shown) << c.value;
    EXPECT_EQ(f.changed, 0);
  }
}

TEST(NumberField, ReadTable) {
  struct Case {
    const char* what;
    bool edited;
    const char* typed;
    int result;
    double value;  // after the read; the field starts at 5
    int changed;
  };
  const Case cases[] = {
      {"untouched box", false, "", 0, 5, 0},
      {"10k", true, "10k", 1, 10000, 1},
      {"1meg", true, "1meg", 1, 1e6, 1},
      {"units ignored", true, "2.2uF", 1, 2.2e-6, 1},
      {"no number", true, "abc", -1, 5, 0},
      {"cleared", true, "", 1, kUnset, 1},
      {"star", true, "*", 1, kUnset, 1},
  };
  for (const auto& c : cases) {
    FakeDialog dialog;
    NumberField f{7, 5, 16, 0, 5.0};
    ShowNumberField(dialog, &f);
    if (c.edited) dialog.Type(7, c.typed);
    EXPECT_EQ(ReadNumberField(dialog, &f), c.result) << c.what;
    EXPECT_DOUBLE_EQ(f.value, c.value) << c.what;
    EXPECT_EQ(f.changed, c.changed) << c.what;
    // The modified flag is cleared even when the text was no number; the value then stays at 5.
    EXPECT_FALSE(dialog.boxes[7].modified) << c.what;
  }
}

TEST(NumberField, UnsetRoundTripsThroughAnUntouchedBox) {
  FakeDialog dialog;
  NumberField f{1, 5, 20, 0, kUnset};
  ShowNumberField(dialog, &f);
  EXPECT_EQ(ReadNumberField(dialog, &f), 0);
  EXPECT_EQ(f.value, kUnset);
}

TEST(NumberField, ReadWithoutResetKeepsTheBoxEdited) {
  FakeDialog dialog;
  NumberField f{3, 5, 20, 0, 1.0};
  dialog.Type(3, "abc");
  // With false as the last argument, the read leaves the modified flag alone, after a failure as
  // well as after a success.
  EXPECT_EQ(ReadNumberFieldEx(dialog, &f, false), -1);
  EXPECT_TRUE(dialog.boxes[3].modified);
  dialog.Type(3, "3p");
  EXPECT_EQ(ReadNumberFieldEx(dialog, &f, false), 1);
  EXPECT_DOUBLE_EQ(f.value, 3e-12);
  EXPECT_TRUE(dialog.boxes[3].modified);
}

TEST(IntField, ShowAndReadTable) {
  FakeDialog dialog;
  // The 42 stays hidden while hasValue is 0; setting the flag is enough to make it appear.
  IntField shown{9, 0, 1, 42};
  ShowIntField(dialog, &shown);
  EXPECT_EQ(dialog.boxes[9].text, "");
  shown.hasValue = 1;
  ShowIntField(dialog, &shown);
  EXPECT_EQ(dialog.boxes[9].text, "42");
  EXPECT_EQ(shown.changed, 0);

  struct Case {
    bool edited;
    const char* typed;
    int result, hasValue, value, changed;
  };
  // Leading spaces and trailing letters are ignored, and a number too large for an int stops at
  // the largest one. Unlike a number field, text without digits still returns 1.
  const Case cases[] = {
      {false, "", 0, 1, 42, 0},
      {true, "17", 1, 1, 17, 1},
      {true, " -3x", 1, 1, -3, 1},
      {true, "abc", 1, 1, 0, 1},  // no digits: 0, the flag as it was
      {true, "", 1, 0, 42, 1},    // empty: no value, the number stays
      {true, "99999999999", 1, 1, 2147483647, 1},
  };
  for (const auto& c : cases) {
    IntField f{9, 1, 0, 42};
    // All cases share one dialog, so showing the field first resets the text and modified flag
    // left by the case before.
    ShowIntField(dialog, &f);
    if (c.edited) dialog.Type(9, c.typed);
    EXPECT_EQ(ReadIntField(dialog, &f), c.result) << c.typed;
    EXPECT_EQ(f.hasValue, c.hasValue) << c.typed;
    EXPECT_EQ(f.value, c.value) << c.typed;
    EXPECT_EQ(f.changed, c.changed) << c.typed;
    EXPECT_FALSE(dialog.boxes[9].modified);
  }
}

}  // namespace
}  // namespace qv::viewer
