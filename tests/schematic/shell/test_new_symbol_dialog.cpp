// The New Symbol dialog without windows: symbols from the generator's
// shapes with their pin definitions, from the standard library and from the
// symbol editor, each the dialog's own copy.
#include "schematic/shell/new_symbol_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/shell/symbol_edit_dialog.h"
#include "schematic/shell/symbol_pin_defs_dialog.h"
#include "schematic/shell/symbol_pin_dialog.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

// Plays the New Symbol dialog through scripted steps and checks the symbol that comes back. A test
// queues a step under a dialog's title and then opens the dialog; the step works the controls by
// id and returns the dialog's result. A button that opens a further dialog needs that dialog's
// step queued before the click, because it plays inside the click. The generator settings in
// Session() are shared: the dialog fills them, and the tests read them and in one place change
// them.
constexpr const char* kNew = "New Symbol";
constexpr const char* kShapePins = "Edit Symbol Shape Pins";

class NewSymbolDialogTest : public SetupDialogFixture {
 protected:
  // The dialog played by step; the symbol it gives (owned by the test).
  SymbolRecord* Run(SetupStep step) {
    // The step has to be queued first, since NewPartSymbolDialog returns only once the dialog has
    // been played.
    dialogs_.Expect(kNew, std::move(step));
    SymbolRecord* made = NewPartSymbolDialog(nullptr);
    // A null result, as after an OK with no source chosen, is not kept for the fixture but is
    // still returned, so a test can check for it.
    if (made) symbols_.push_back(made);
    return made;
  }
  // Finds a row by its text, so the tests do not depend on the order of the list. A missing entry
  // is recorded as a failure and gives row 0, which lets the step run on to its end.
  static int Row(const FakeSetupForm& f, int id, const std::string& entry) {
    const std::vector<std::string> items = f.Items(id);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == entry) return static_cast<int>(i);
    ADD_FAILURE() << entry << " not listed";
    return 0;
  }
};

TEST_F(NewSymbolDialogTest, OkBeforeAnyChoiceMakesNothing) {
  EXPECT_EQ(Run([](FakeSetupForm& f) {
              EXPECT_EQ(f.Text(kNewSymName), "X");
              EXPECT_EQ(f.Items(kNewSymShapes).size(), 10u);
              EXPECT_FALSE(f.IsEnabled(kNewSymSourceShape));
              return OkResult(f);
            }),
            nullptr);
  // No shape was chosen, so the generator has no pin definitions either.
  EXPECT_EQ(Session().gGenSettings.pinDefs, nullptr);
}

TEST_F(NewSymbolDialogTest, ChoosingAShapeSetsItsDefaultPinsOnce) {
  SymbolRecord* made = Run([](FakeSetupForm& f) {
    f.Choose(kNewSymShapes, Row(f, kNewSymShapes, "AND/NAND gate"));
    EXPECT_EQ(f.Text(kNewSymPinCount), "3");
    EXPECT_TRUE(f.Checked(kNewSymSourceShape));
    // The same shape again keeps the pins the user set.
    Session().gGenSettings.pinDefs[0].type = 1;
    f.Choose(kNewSymShapes, Row(f, kNewSymShapes, "AND/NAND gate"));
    EXPECT_EQ(Session().gGenSettings.pinDefs[0].type, 1);
    // A different shape does replace the definitions: the count goes from the gate's 3 to the
    // circle's 2.
    f.Choose(kNewSymShapes, Row(f, kNewSymShapes, "Circle"));
    EXPECT_EQ(f.Text(kNewSymPinCount), "2");
    EXPECT_NE(View().gSymbolPreview.part.symbol, nullptr);
    f.Type(kNewSymName, "xosc");
    f.Type(kNewSymValue, "OSC");
    return OkResult(f);
  });
  ASSERT_NE(made, nullptr);
  // The name was typed in lower case and is stored in upper case.
  EXPECT_STREQ(made->name, "XOSC");
  EXPECT_STREQ(made->value, "OSC");
  EXPECT_EQ(made->pinCount, 2);
  EXPECT_EQ(made->commands[0].letter, 'C');
}

TEST_F(NewSymbolDialogTest, ATwelvePinRectangleIsMadeAndValidates) {
  dialogs_.Expect(kNew, [this](FakeSetupForm& f) {
    f.Choose(kNewSymShapes, Row(f, kNewSymShapes, "Rectangle"));
    dialogs_.Expect(kShapePins, [](FakeSetupForm& p) {
      // 65 is one more than the rectangle takes: refused, nothing changes.
      p.Type(kPinDefCount, "65");
      p.Click(kPinDefUpdate);
      // Still the two pins the rectangle starts with.
      EXPECT_EQ(p.Items(kPinDefList).size(), 2u);
      p.Type(kPinDefCount, "12");
      p.Click(kPinDefUpdate);
      EXPECT_EQ(p.Items(kPinDefList).size(), 12u);
      // Rows count from 0, so row 11 is the twelfth pin, read back below as pins[11].
      p.Choose(kPinDefList, 11);
      p.Type(kPinDefName, "VCC");
      p.Click(kPinDefLeft + 2);  // top
      return OkResult(p);
    });
    f.Click(kNewSymShapePins);
    EXPECT_EQ(f.Text(kNewSymPinCount), "12");
    f.Click(kNewSymShowNames);
    return OkResult(f);
  });
  SymbolRecord* made = NewPartSymbolDialog(nullptr);
  ASSERT_NE(made, nullptr);
  // This test opens the dialog without Run, so it has to hand the symbol over itself.
  symbols_.push_back(made);
  EXPECT_EQ(messages_->Shown().front().text, "Too many pins for this symbol");
  ASSERT_EQ(made->pinCount, 12);
  EXPECT_EQ(SymbolValidate(made), 0);
  EXPECT_STREQ(made->pins[11].name, "VCC");
  EXPECT_EQ(made->kind, kSymbolPart);
  // The standard library is current afterwards.
  EXPECT_EQ(Session().gSymbolLibrary.state, kLibraryDefault);
}

TEST_F(NewSymbolDialogTest, AListSymbolIsACopyWithTheDialogsFields) {
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  const SymbolRecord* cached = LoadSymbolAtIndex(FindSymbolInIndex("D"), nullptr, -1);
  ASSERT_NE(cached, nullptr);
  // Copied out before the dialog runs: the comparison at the end shows that typing a new name
  // changed the dialog's symbol and not the cached record.
  const std::string cachedName = cached->name;
  SymbolRecord* made = Run([](FakeSetupForm& f) {
    f.Type(kNewSymName, "dmine");
    f.Choose(kNewSymDevice, 4);  // D diode
    f.Choose(kNewSymList, Row(f, kNewSymList, "Diode (anode pin 1)"));
    EXPECT_TRUE(f.Checked(kNewSymSourceShape + 1));
    // A symbol from the list takes the place of a shape as the source, so no shape row stays
    // selected.
    EXPECT_EQ(f.Selection(kNewSymShapes), -1);
    EXPECT_EQ(f.Text(kNewSymPinCount), "2");
    return OkResult(f);
  });
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name, "DMINE");
  EXPECT_STREQ(made->deviceLetter, "D");
  EXPECT_NE(made, cached);
  EXPECT_EQ(cached->name, cachedName);
}

TEST_F(NewSymbolDialogTest, PinsEditedOnAShapeLastUntilTheShapeIsBuiltAgain) {
  SymbolRecord* made = Run([this](FakeSetupForm& f) {
    f.Choose(kNewSymShapes, Row(f, kNewSymShapes, "Rectangle"));
    dialogs_.Expect("Edit Symbol Pins", [](FakeSetupForm& p) {
      p.Click(kPinDlgNew);
      return OkResult(p);
    });
    f.Click(kNewSymEditPins);
    // The rectangle's two default pins and the one just added.
    EXPECT_EQ(f.Text(kNewSymPinCount), "3");
    // The generator's definitions follow the count, so it builds 3 pins.
    EXPECT_EQ(Session().gGenSettings.pinCount, 3);
    return OkResult(f);
  });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pinCount, 3);
}

TEST_F(NewSymbolDialogTest, ACustomSymbolIsDrawnInTheSymbolEditor) {
  SymbolRecord* made = Run([this](FakeSetupForm& f) {
    f.Type(kNewSymName, "xcustom");
    dialogs_.Expect("Custom Symbol", [](FakeSetupForm& e) {
      EXPECT_EQ(e.Text(kSymEditName), "XCUSTOM");
      e.Type(kSymEditCommands, "R(0,0,32,32)\nL(R,0,0,-4)");
      return OkResult(e);
    });
    f.Click(kNewSymCustom);
    EXPECT_TRUE(f.Checked(kNewSymSourceShape + 2));
    return OkResult(f);
  });
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->name, "XCUSTOM");
  // One command for each of the two lines typed in the editor.
  EXPECT_EQ(made->commandCount, 2);
  // The reference label reaches four characters right of its x.
  EXPECT_GT(made->region.x2, 32);
}

}  // namespace
