// Integer and number fields of the dialogs, and the text input dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/message_box.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/shell/dialog_fields.h"

namespace {

// Edit controls as texts with their modified flags; Type stands for the
// user typing.
class FakeControls : public DialogControls {
 public:
  // An id that was never set reads as empty text, and the count check keeps at() from throwing.
  std::string Text(int id) const override { return texts_.count(id) ? texts_.at(id) : ""; }
  // Leaves the modified flag as it is, so code that fills a control must not rely on this call to
  // clear it.
  void SetText(int id, const std::string& text) override { texts_[id] = text; }
  bool IsModified(int id) const override { return modified_.count(id) && modified_.at(id); }
  void SetModified(int id, bool modified) override { modified_[id] = modified; }
  // Sets the flag even when the text stays the same, which the retyping check below needs.
  void Type(int id, const std::string& text) {
    texts_[id] = text;
    modified_[id] = true;
  }

 private:
  std::map<int, std::string> texts_;
  std::map<int, bool> modified_;
};

constexpr double kUnset = 9.99e299;

TEST(DialogFields, NumberFieldsReadSpiceNumbers) {
  struct Case {
    const char* typed;
    int result;
    double value;  // the field's value afterwards
  };
  // Suffixes scale the number, so 4.7u gives 4.7e-6. Empty text and "*" are accepted as unset,
  // while text without a leading number, or one too large for a double such as 1e400, returns -1
  // and leaves 47.
  const Case cases[] = {
      {"10k", 1, 10000.0}, {"1meg", 1, 1e6},  {"4.7u", 1, 4.7e-6}, {" 2.5 ", 1, 2.5},
      {"*", 1, kUnset},    {"", 1, kUnset},   {"abc", -1, 47.0},   {"k10", -1, 47.0},
      {"1e400", -1, 47.0},
  };
  for (const Case& c : cases) {
    FakeControls dialog;
    NumberField field{100, 6, 0, 47.0};
    ShowNumberField(dialog, &field);
    EXPECT_EQ(dialog.Text(100), "47");
    dialog.Type(100, c.typed);
    EXPECT_EQ(ReadNumberField(dialog, &field), c.result) << c.typed;
    EXPECT_DOUBLE_EQ(field.value, c.value) << c.typed;
    EXPECT_EQ(field.changed, c.result == 1 ? 1 : 0);
    // The read clears the flag after refused text as well as after accepted text.
    EXPECT_FALSE(dialog.IsModified(100));
  }
}

TEST(DialogFields, NumberFieldShowsEngineeringAndUnsetAsEmpty) {
  FakeControls dialog;
  // The field starts out marked as changed, so the check for 0 below proves that showing it resets
  // the mark.
  NumberField field{7, 6, 1, 10000.0};
  ShowNumberField(dialog, &field);
  EXPECT_EQ(dialog.Text(7), "10K");
  EXPECT_EQ(field.changed, 0);
  field.value = kUnset;
  ShowNumberField(dialog, &field);
  EXPECT_EQ(dialog.Text(7), "");
  // Not equal to kUnset and of the opposite sign, yet it must also show as empty.
  field.value = -9.9899001e299;
  ShowNumberField(dialog, &field);
  EXPECT_EQ(dialog.Text(7), "");
  // Untouched, the field keeps what it held.
  EXPECT_EQ(ReadNumberField(dialog, &field), 0);
  // Compared exactly: reading the empty text back would have stored kUnset instead.
  EXPECT_EQ(field.value, -9.9899001e299);
  // Typed back to what it showed, it still counts as changed.
  field.value = 1e6;
  ShowNumberField(dialog, &field);
  dialog.Type(7, dialog.Text(7));
  EXPECT_EQ(ReadNumberField(dialog, &field), 1);
  EXPECT_EQ(field.changed, 1);
  EXPECT_DOUBLE_EQ(field.value, 1e6);
}

TEST(DialogFields, IntegerFields) {
  struct Case {
    const char* typed;
    int hasValue;
    int value;
  };
  // Unlike number fields, nothing is refused: "12a" keeps its leading 12, "abc" becomes 0 and
  // still counts as a value, and 99999999999 is clamped to the largest 32-bit int. Empty text
  // clears hasValue but leaves the old 99 in place.
  const Case cases[] = {{"5", 1, 5},   {"  -12", 1, -12}, {"12a", 1, 12},
                        {"abc", 1, 0}, {"", 0, 99},       {"99999999999", 1, 2147483647}};
  for (const Case& c : cases) {
    FakeControls dialog;
    IntField field{3, 1, 0, 99};
    ShowIntField(dialog, &field);
    EXPECT_EQ(dialog.Text(3), "99");
    EXPECT_EQ(ReadIntField(dialog, &field), 0);
    dialog.Type(3, c.typed);
    EXPECT_EQ(ReadIntField(dialog, &field), 1);
    EXPECT_EQ(field.modified, 1);
    EXPECT_EQ(field.hasValue, c.hasValue) << c.typed;
    EXPECT_EQ(field.value, c.value) << c.typed;
  }
  FakeControls dialog;
  // With hasValue 0 the control stays empty rather than showing the stored 0.
  IntField empty{4, 0, 0, 0};
  ShowIntField(dialog, &empty);
  EXPECT_EQ(dialog.Text(4), "");
  dialog.Type(4, "5");
  ReadIntField(dialog, &empty);
  EXPECT_EQ(empty.hasValue, 1);
  EXPECT_EQ(empty.value, 5);
}

TEST(InputTextDialog, LabelNodeRefusesBlanksAndCallersGetTheirLengthAtMost) {
  qv::ScopedScriptedMessages messages;
  EXPECT_EQ(InputTextAcceptable("Label Node", "OUT 1"), 0);
  EXPECT_EQ(messages->LastText(), "Spaces not allowed in node labels");
  EXPECT_EQ(InputTextAcceptable("Label Node", "OUT1"), 1);
  EXPECT_EQ(InputTextAcceptable("Symbol Name", "my symbol"), 1);
  // Of the three calls only the refused one put up a message.
  EXPECT_EQ(messages->Shown().size(), 1u);

  std::string seen;
  SetInputTextDialogRunner([&](const char*, const char*, std::string* text) {
    seen = *text;
    *text = "ABCDEFGHIJKLMNOP";
    return 1;
  });
  // Room for nine characters and the terminator, so the 16-letter reply is cut to "ABCDEFGHI" and
  // the returned length is 9.
  char buffer[10] = "start";
  EXPECT_EQ(ShowInputTextDialog("Edit", nullptr, buffer, sizeof buffer), 9);
  EXPECT_STREQ(buffer, "ABCDEFGHI");
  EXPECT_EQ(seen, "start");

  // A runner result of 0 becomes -1 for the caller, and the buffer keeps its text.
  SetInputTextDialogRunner([](const char*, const char*, std::string*) { return 0; });
  EXPECT_EQ(ShowInputTextDialog("Edit", nullptr, buffer, sizeof buffer), -1);
  EXPECT_STREQ(buffer, "ABCDEFGHI");
  // A runner result of -1 means the dialog failed: the caller gets 0 and a message is shown.
  SetInputTextDialogRunner([](const char*, const char*, std::string*) { return -1; });
  EXPECT_EQ(ShowInputTextDialog("Edit", nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(messages->LastText(), "Unable to display dialog");
  // The runner is set outside this test's scope, so it is emptied here to keep it from reaching
  // later tests.
  SetInputTextDialogRunner({});
}

}  // namespace
