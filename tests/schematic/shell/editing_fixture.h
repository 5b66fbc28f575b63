// The drawing window's editing states without a window: a page of sheet A
// at 100 % (one device unit per schematic unit), the suite's application
// symbols and default library, mouse messages sent the way the window sends
// them, and the marks over the page painted into a recording target.
#pragma once

#include <string>
#include <vector>

#include "common/recording_target.h"
#include "schematic/shell/part_symbol_dialogs.h"
#include "schematic/shell/sheet_mouse.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/shell/shell_fixture.h"

// The editor's paste buffer, which the copy and paste tests look into.
inline PasteBuffer& Buffer() { return Session().gPasteBuffer; }

// Dialogs that answer from a script: the values to put in, and the answer.
class ScriptedPartDialogs : public PartSymbolDialogs {
 public:
  int AskIoPin(void*, IoPinValues* v) override {
    if (answer == 1) *v = ioPin;
    return answer;
  }
  int AskPowerRail(void*, PowerRailValues* v) override {
    shownRail = *v;
    int answer = Answer(v, rail);
    // The window asks the check before it closes on OK.
    return answer == 1 && !CheckPowerRailVoltage(*v) ? 0 : answer;
  }
  int AskAmmeter(void*, AmmeterValues* v) override {
    shownAmmeter = *v;
    return Answer(v, ammeter);
  }
  int AskLabelPin(void*, LabelPinValues* v) override {
    shownLabelPin = *v;
    int answer = Answer(v, labelPin);
    return answer == 1 && !CheckLabelPinName(v->name) ? 0 : answer;
  }

  int answer = 1;
  IoPinValues ioPin;
  PowerRailValues rail;
  AmmeterValues ammeter;
  LabelPinValues labelPin;
  PowerRailValues shownRail;
  AmmeterValues shownAmmeter;
  LabelPinValues shownLabelPin;

 private:
  template <typename V>
  int Answer(V* values, const V& script) {
    if (answer == 1) {
      bool edit = values->edit;
      *values = script;
      values->edit = edit;
    }
    return answer;
  }
};

class EditingFixture : public ShellFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Mouse messages at a schematic point.
  void Press(int x, int y, unsigned keys = 0) { Send(SheetMessage::LeftDown, x, y, keys | kMouseLeft); }
  void Release(int x, int y) { Send(SheetMessage::LeftUp, x, y, 0); }
  void RightPress(int x, int y) { Send(SheetMessage::RightDown, x, y, kMouseRight); }
  void DoubleClick(int x, int y) { Send(SheetMessage::LeftDoubleClick, x, y, kMouseLeft); }
  void Move(int x, int y, unsigned keys = 0);
  // Press, move and release: a drag from one point to another.
  void Drag(int x1, int y1, int x2, int y2);
  // The answer of the window's button handler: 0 when a tool took it.
  int lastButton = 0;

  // Insert > Part with the symbol chosen in the dialog, then a click at
  // each point; the tool stays on.
  void PlaceParts(const char* symbol, const std::vector<SchPoint>& at);
  // A command of the table, as the menu sends it.
  void Command(int id);
  // Only the rectangles, lines and texts the marks over the page draw.
  std::vector<std::string> PaintMarks();
  // An RC low-pass placed with the tools: R1 from IN to OUT, C1 from OUT to
  // ground, wires and the node labels IN and OUT.
  void PlaceRcCircuit();

  ScriptedPartDialogs dialogs_;
  PartSymbolDialogs* previousDialogs_ = nullptr;

 private:
  void Send(SheetMessage message, int x, int y, unsigned keys);
};

// The symbol the test's Insert Part dialog chooses ("R" unless a test
// says otherwise), and that dialog, for SetPartChooser.
extern std::string gChosenSymbol;
int ChooseSymbol(void* owner, PartRecord* part);
