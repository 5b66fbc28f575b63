// A field with a length limit in a real window: a value longer than the
// limit, pasted with the display's keyboard, is cut to the limit, never
// dropped.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>

#include "common/message_box.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/ui/input_text_window.h"
#include "tests/support/gui_test_support.h"
#include "tests/support/x_input.h"

namespace {

// 300 characters, each place telling its position.
std::string LongText() {
  std::string text;
  while (text.size() < 300) text += std::to_string(text.size() / 10 % 10) + "123456789";
  return text.substr(0, 300);
}

TEST(LimitedFieldWindow, ALongValuePastedIntoTheTextDialogIsCutToItsLimit) {
  if (!qvtest::XInputPresent()) GTEST_SKIP() << "no xdotool";
  ScopedSchematicState state;
  qv::ScopedScriptedMessages messages;
  InstallInputTextDialog();
  const std::string text = LongText();
  ASSERT_TRUE(wxTheClipboard->Open());
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
  wxTheClipboard->Close();

  qvtest::InputThread input;
  input.Start([] {
    const std::string window = qvtest::WaitForWindow("^Long Text$", 10000);
    if (window.empty()) return;
    // The paste, then a key more, which the full field refuses.
    qvtest::PressKeys(window, {"ctrl+a", "ctrl+v", "x", "Return"});
  });
  char buffer[400] = "short";
  const int length = ShowInputTextDialog("Long Text", nullptr, buffer, sizeof buffer);
  ASSERT_TRUE(input.Finish(15000));
  EXPECT_EQ(length, kInputTextLength);
  EXPECT_EQ(std::string(buffer), text.substr(0, kInputTextLength));
}

}  // namespace
