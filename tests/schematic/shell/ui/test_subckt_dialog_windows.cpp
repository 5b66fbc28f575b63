// The subcircuit forms in real windows (a screenshot of each for review):
// the options of a new block with its parameter list, and the symbol form
// with its pin set-up, each taking what is typed through its controls.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <string>

#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/subckt_symbol_dialogs.h"
#include "schematic/shell/ui/setup_form_window.h"
#include "tests/schematic/shell/subckt_fixture.h"
#include "tests/support/dialog_events.h"
#include "tests/support/gui_test_support.h"

namespace {

using qvtest::Type;

using qvtest::Press;

// Drives the subcircuit commands through real windows. Each test queues a named action for every
// dialog it expects, then runs a command; the runner takes them from the front, photographs the
// window as it opens, applies the action and presses OK. The results are read from the circuit's
// block record.
class SubcktDialogWindowsTest : public SubcktFixture {
 protected:
  void SetUp() override {
    SubcktFixture::SetUp();
    SetSetupDialogRunner([this](void* owner, SetupDialogModel& model) {
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << model.Layout().title;
        return 0;
      }
      // Taken off the queue before it runs, because pressing a button in one form can open the
      // next, which takes the new front entry.
      auto [shot, act] = std::move(steps_.front());
      steps_.pop_front();
      auto* window = new SetupFormWindow(static_cast<wxWindow*>(owner), model);
      window->Show();
      qvtest::PumpEvents(150);
      EXPECT_FALSE(qvtest::SaveWindowScreenshot(window, "schematic_subckt_" + shot).empty());
      act(*window);
      // OK comes after the action, and its result becomes the answer to the command: 1 if the form
      // accepted the values, 0 if not.
      bool ok = window->PressOk();
      EXPECT_TRUE(ok) << shot;
      window->Destroy();
      qvtest::PumpEvents(20);
      return ok ? 1 : 0;
    });
  }
  // The order of the calls must be the order in which the dialogs open.
  void Expect(const std::string& shot, std::function<void(SetupFormWindow&)> act) {
    steps_.emplace_back(shot, std::move(act));
  }
  std::deque<std::pair<std::string, std::function<void(SetupFormWindow&)>>> steps_;
};

TEST_F(SubcktDialogWindowsTest, OptionsParametersSymbolAndPinSetup) {
  Expect("options", [](SetupFormWindow& w) {
    Type(&w, 101, "amp");
    Type(&w, 104, "Input stage");
    Press(&w, 105);
  });
  Expect("parameters", [](SetupFormWindow& w) {
    Type(&w, 102, "GAIN");
    Type(&w, 103, "10k");
    Type(&w, 105, "open loop gain");
  });
  // Runs both steps above; the new block is then the current circuit.
  NewSubcktCommand(nullptr);
  SubcktRecord* block = Doc().gCurrentCircuit;
  // The name typed as "amp" is stored in capitals.
  ASSERT_STREQ(block->name, "AMP");
  ASSERT_EQ(block->paramCount, 1);
  // The default is kept as a number: "10k" becomes 10000.
  EXPECT_FLOAT_EQ(block->params[0].defaultValue, 10000.0f);

  // The symbol takes its pins from the port parts, so these must be placed before the symbol
  // command; the two ports give a pinCount of 2.
  Pin("PINL", "P1", "IN", 0, 400);
  Pin("PINR", "P2", "OUT", 400, 400);
  Place("R", "R1", "1k", 160, 400);
  Expect("symbol", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(101), "XAMP");
    // The preview shows the symbol the settings make: both pins drawn.
    EXPECT_STREQ(View().gSymbolPreview.symbol.name, "XAMP");
    EXPECT_EQ(View().gSymbolPreview.symbol.pinCount, 2);
    Press(&w, 106);
  });
  Expect("pins", [](SetupFormWindow& w) {
    EXPECT_EQ(w.Text(102), "IN");
    Type(&w, 102, "INP");
  });
  SubcktSymbolCommand(nullptr, false, kCmdSubcktSymbolNew);
  ASSERT_NE(block->symbol, nullptr);
  // The name typed in the pin form replaces IN in the symbol's settings, reached through the
  // block.
  EXPECT_STREQ(block->symbolSettings->pinDefs[0].name, "INP");
  EXPECT_TRUE(steps_.empty());
}

}  // namespace
