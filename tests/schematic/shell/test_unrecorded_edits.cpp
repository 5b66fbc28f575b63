// Undo takes back the last change or nothing. The changes that take no undo
// record of their own (edits in dialogs, commands over the page or the whole
// document) drop the record an older edit left: after a wire is drawn and
// one of them made, Undo finds nothing to take back, and the wire and the
// change both stay.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "schematic/drawing/drawing_options.h"
#include "schematic/model/input_text_dialog.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/title_block.h"
#include "schematic/model/undo.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/selection_tools.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/simulation/netlist_export.h"
#include "tests/schematic/shell/editing_fixture.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

// A table of edits drives one parameterised test. A row may first prepare the document; the test
// then draws a wire, so that a wire mark waits in the undo buffer, and only after that makes the
// row's change. It then reads the Undo menu state, calls UndoCommand, and looks for both the wire
// and the result of the change in the global document. Rows that open a dialog install a runner or
// queue a scripted answer before they issue the command, and TearDown removes the runners and
// checks that the queued dialogs were opened.
class UnrecordedEditTest;

struct UnrecordedEdit {
  // GoogleTest uses this as the last part of the test's name, so it must be unique in the table
  // and hold only letters, digits and underscores.
  const char* name;
  // What the change works on, made before the wire is drawn.
  std::function<void(UnrecordedEditTest&)> before;
  std::function<void(UnrecordedEditTest&)> change;
  // The change is still there after the Undo.
  std::function<bool()> kept;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of the struct's raw bytes.
void PrintTo(const UnrecordedEdit& e, std::ostream* os) { *os << e.name; }

// The head of the part list is the resistor only as long as a row places no other part. The result
// is dereferenced unchecked, so PlaceResistor has to run first.
PartRecord* TheResistor() { return Doc().gPartListHead; }

// The wire the test draws, from 600,480 to 704,480.
bool HasTheDrawnWire() {
  // The ends are compared in the order they were drawn, so a wire stored the other way round,
  // split by a dot or merged with a neighbour does not count as the drawn one.
  for (WireRecord* w = Doc().gWireListHead; w; w = w->next)
    if (w->x1 == 600 && w->y1 == 480 && w->x2 == 704 && w->y2 == 480) return true;
  return false;
}

// The rows' lambdas are not members of the fixture, so the helpers they call, Command among them,
// have to be public here.
class UnrecordedEditTest : public EditingFixture, public ::testing::WithParamInterface<UnrecordedEdit> {
 public:
  using EditingFixture::Command;
  // Insert > Part at 400,320, the tool then ended.
  void PlaceResistor() {
    PlaceParts("R", {{400, 320}});
    RightPress(400, 320);
  }
  SchematicBuilder& Build() { return build_; }
  ScriptedSetupDialogs& SetupDialogs() { return setupDialogs_; }

 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    // The RedoConnections row changes this session setting, so its value is kept for TearDown to
    // put back.
    autoJunctionMode_ = Session().gAutoJunctionMode;
  }
  void TearDown() override {
    Session().gAutoJunctionMode = autoJunctionMode_;
    // All the runners are reset whichever row ran, so no row's answer can reach a later test.
    SetTitleBlockDialogRunner(nullptr);
    SetTextDialogRunners(nullptr, nullptr);
    SetInputTextDialogRunner(nullptr);
    SetDrawingOptionsRunner(nullptr);
    // A change that returns before it opens its dialog could leave the other checks satisfied; the
    // unplayed script shows it.
    EXPECT_TRUE(setupDialogs_.AllPlayed()) << "a dialog the test expected never opened";
    EditingFixture::TearDown();
  }
  // One stroke of the wire tool, then the tool ended.
  void DrawWire(SchPoint a, SchPoint b) {
    Command(kCmdInsertWire);
    Move(a.x, a.y);
    Press(a.x, a.y);
    Release(a.x, a.y);
    Move(b.x, b.y);
    Press(b.x, b.y);
    Release(b.x, b.y);
    // While a stroke is pending, a right press only drops the stroke and the wire tool stays
    // active. The second press makes sure the tool has ended before the row's change runs.
    RightPress(b.x, b.y);
    RightPress(b.x, b.y);
  }

 private:
  ScriptedSetupDialogs setupDialogs_;
  int autoJunctionMode_ = 0;
};

TEST_P(UnrecordedEditTest, UndoAfterTheChangeKeepsTheWireDrawnBefore) {
  const UnrecordedEdit& e = GetParam();
  // Rows that need nothing on the sheet pass nullptr, and calling an empty std::function would
  // throw.
  if (e.before) e.before(*this);
  DrawWire({600, 480}, {704, 480});
  ASSERT_TRUE(HasTheDrawnWire());
  // Without this the test could pass for the wrong reason: a buffer that was empty before the
  // change also gives a disabled menu item and the same message.
  ASSERT_EQ(Doc().gUndoState, kUndoWireMark);

  e.change(*this);
  std::vector<std::pair<int, bool>> items;
  // The callback collects what is reported, and comparing the whole list demands exactly one
  // report, for the Undo item, with enabled false.
  EnableUndoMenuItem([&](int id, bool enabled) { items.push_back({id, enabled}); });
  EXPECT_EQ(items, (std::vector<std::pair<int, bool>>{{kMenuUndo, false}}));

  UndoCommand();
  EXPECT_EQ(messages_->LastText(), "Undo buffer empty");
  EXPECT_TRUE(HasTheDrawnWire());
  EXPECT_TRUE(e.kept());
}

void PlaceTheResistor(UnrecordedEditTest& t) { t.PlaceResistor(); }

void SelectTheResistor() {
  // Mode and selection are set directly rather than by clicks, so the command under test is the
  // only user action between the wire and the Undo.
  View().gSelectMode = kSelectObject;
  SelectPart(TheResistor());
}

// Each kept check should be false before its change runs, or the row proves nothing about the
// change surviving; SimulationSetup is the exception, as its check is constant.
const UnrecordedEdit kUnrecordedEdits[] = {
    {"RotatePart", PlaceTheResistor,
     [](UnrecordedEditTest& t) {
       SelectTheResistor();
       t.Command(kCmdRotate);
     },
     [] { return TheResistor()->orientCount == 1; }},
    {"DisableSelection", PlaceTheResistor,
     [](UnrecordedEditTest& t) {
       SelectTheResistor();
       t.Command(kCmdDisable);
     },
     [] { return TheResistor()->disabled == 1; }},
    {"EnableAll",
     [](UnrecordedEditTest& t) {
       PlaceTheResistor(t);
       // Disabled by hand before the wire is drawn, so that enabling it again is a visible change.
       TheResistor()->disabled = 1;
     },
     [](UnrecordedEditTest& t) { t.Command(kCmdEnableAll); }, [] { return TheResistor()->disabled == 0; }},
    {"RenumberParts",
     [](UnrecordedEditTest& t) {
       t.PlaceResistor();
       // The only resistor is renamed R7 so that renumbering has something to do: it must come
       // back as R1.
       std::snprintf(TheResistor()->reference, sizeof TheResistor()->reference, "%s", "R7");
     },
     [](UnrecordedEditTest& t) {
       t.Command(kCmdRenumberParts);
     },
     [] { return std::strcmp(TheResistor()->reference, "R1") == 0; }},
    {"TitleBlock", nullptr,
     [](UnrecordedEditTest& t) {
       SetTitleBlockDialogRunner([](void*, TitleBlockDialogState* s) {
         s->fields[0] = "AMPLIFIER";
         s->changed[0] = true;
         return 1;
       });
       t.Command(kCmdTitleBlock);
     },
     [] { return std::strstr(Doc().gTitleBlock.title, "AMPLIFIER") != nullptr; }},
    {"TextEdit", [](UnrecordedEditTest& t) { t.Build().Text("note", {400, 200}); },
     [](UnrecordedEditTest&) {
       SetTextDialogRunners(
           [](void*, TextObjectDialogState* s) {
             s->text = "changed";
             s->modified = true;
             return 1;
           },
           nullptr);
       // The edit works on the selected text, and the note built in the first step is the only one
       // this row adds, so the list head is taken.
       Doc().gSelectedText = Doc().gTextListHead;
       EditSelectedText(nullptr);
     },
     [] { return std::strcmp(Doc().gTextListHead->text, "changed") == 0; }},
    {"LabelEdit", [](UnrecordedEditTest& t) { t.Build().Label("IN", {400, 200}); },
     [](UnrecordedEditTest&) {
       SetInputTextDialogRunner([](const char*, const char*, std::string* text) {
         *text = "OUT";
         return 1;
       });
       Doc().gSelectedLabel = Doc().gLabelListHead;
       EditNodeLabelText();
     },
     [] { return std::strcmp(Doc().gLabelListHead->name, "OUT") == 0; }},
    {"DrawingOptions", nullptr,
     [](UnrecordedEditTest& t) {
       SetDrawingOptionsRunner([](void*, DrawingOptionsState* s) {
         // The option is flipped, not set, so the final check for 0 depends on the dots being
         // shown at the start, which the assertion below makes sure of.
         s->Check(kOptGrid, !s->Checked(kOptGrid));
         return 1;
       });
       ASSERT_EQ(Doc().gGridDotsShown, 1);
       t.Command(kCmdDrawingOptions);
     },
     [] { return Doc().gGridDotsShown == 0; }},
    {"NetlistStartNode", nullptr,
     [](UnrecordedEditTest&) { ApplyNetlistOptions(NetlistOptionsState{"100", true}); },
     [] { return Doc().gPageInfo[Doc().gCurrentPage].firstNode == 100; }},
    {"EmptyBlockDeletedOnClose",
     [](UnrecordedEditTest&) {
       SubcktRecord* block = NewSubckt();
       ASSERT_NE(block, nullptr);
       std::snprintf(block->name, sizeof block->name, "%s", "EMPTY");
     },
     [](UnrecordedEditTest&) {
       // The list head is the main circuit, so the block just made is the record after it.
       // Deleting it takes the count from 2 back to 1.
       Doc().gCurrentCircuit = Doc().gSubcktListHead->next;
       CloseSubcktView();  // the question is answered Yes
     },
     [] { return Doc().gSubcktCount == 1; }},
    {"RedoConnections",
     [](UnrecordedEditTest& t) {
       // A T of wires without its dot.
       t.Build().Wire({96, 96}, {200, 96}).Wire({200, 96}, {304, 96}).Wire({200, 96}, {200, 200});
     },
     [](UnrecordedEditTest& t) {
       // With the mode at 0 the command only reports that auto junction mode is not selected. With
       // it on, the three wire ends meeting at 200,96 get one dot.
       Session().gAutoJunctionMode = 1;
       t.Command(kCmdRedoConnections);
     },
     [] { return Doc().gJunctionCount == 1; }},
    {"NewSubcircuit", nullptr,
     [](UnrecordedEditTest& t) {
       t.SetupDialogs().Expect("New Subcircuit Options", [](FakeSetupForm& f) {
         f.Type(101, "AMP");
         return OkResult(f);
       });
       NewSubcktCommand(nullptr);
     },
     [] { return Doc().gSubcktCount == 2; }},
    {"SimulationSetup", nullptr,
     [](UnrecordedEditTest& t) {
       // The dialog is accepted with nothing typed, so there is no value to look for afterwards.
       // The row rests on the undo checks and on the script having been played.
       t.SetupDialogs().Expect("Simulation Setup", [](FakeSetupForm& f) { return OkResult(f); });
       t.Command(kCmdSimulationSetup);
     },
     [] { return true; }},
};

INSTANTIATE_TEST_SUITE_P(Changes, UnrecordedEditTest, ::testing::ValuesIn(kUnrecordedEdits),
                         [](const ::testing::TestParamInfo<UnrecordedEdit>& info) { return info.param.name; });

}  // namespace
