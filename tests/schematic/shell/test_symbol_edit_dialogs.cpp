// The symbol editor, its pin editor and its code editor without windows:
// the region grown to the drawing, the plot command lines compiled, the pin
// table edited entry by entry, and a symbol edited as library text.
#include "schematic/shell/symbol_edit_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "schematic/model/app_symbols.h"
#include "schematic/model/draw_commands.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_library_save.h"
#include "schematic/model/symbol_pin_table.h"
#include "schematic/model/symbol_text.h"
#include "schematic/shell/symbol_code_dialog.h"
#include "schematic/shell/symbol_pin_dialog.h"
#include "tests/common/temp_folder.h"
#include "tests/schematic/shell/setup_form_fixture.h"

namespace {

using qv::BoxAnswer;

// Runs the symbol editor and the pin and code editors it opens from scripted steps, without a
// window. A step is queued under a dialog's title, works the fake form and returns the dialog's
// outcome, 0 standing for cancel. A nested dialog needs its step queued before the click that
// opens it. Afterwards the tests read the symbol record, the message boxes shown and, for the code
// editor, the folder it works in.
constexpr const char* kSymbolEditor = "Edit Symbol";
constexpr const char* kPins = "Edit Symbol Pins";
constexpr const char* kCode = "Edit Symbol Code";

class SymbolEditDialogTest : public SetupDialogFixture {
 protected:
  // A box 32 x 32 around the origin with two pins and a value.
  SymbolRecord* Box() {
    // The region already encloses this drawing: x reaches the pin starts at -32 and 32, y runs
    // from the label's anchor at -20 to the box's lower edge at 16. A test therefore gets a larger
    // region only by drawing past these limits.
    SymbolRecord* s = MakeSymbol("XAMP", kSymbolPart, "R(-16,-16,16,16);L(R,0,-16,-20)");
    s->pinCount = 2;
    s->pins = static_cast<PinRecord*>(MemAlloc(2 * sizeof(PinRecord)));
    // The pin editor lists this pin as P[2,-32,0,-16,-1,IN]: the first five values in order, then
    // the name. The sixth value is not shown there.
    s->pins[0] = {2, -32, 0, -16, -1, 0, "IN", {}};
    s->pins[1] = {4, 32, 0, 16, -1, 0, "OUT", {}};
    std::snprintf(s->value, sizeof s->value, "AMP");
    s->region = {-32, -20, 32, 16};
    return s;
  }
  // The step must be queued first, because it is played while EditSymbolDialog runs. The tests see
  // 0 when the edit is cancelled or refused, 1 after a plain OK and 2 when the pin editor has
  // changed the pins.
  int Edit(SymbolRecord* s, SetupStep step) {
    dialogs_.Expect(kSymbolEditor, std::move(step));
    return EditSymbolDialog(nullptr, s, nullptr, kSymbolEditor);
  }
  // Reads the drawing back as text from the compiled commands, so a test compares what was stored
  // and not what was typed: V(8,0) typed under an origin of 8,8 reads V(16,8).
  std::vector<std::string> Lines(const SymbolRecord* s) {
    std::vector<std::string> out;
    for (int i = 0; i < s->commandCount; ++i) {
      char line[256];
      FormatDrawCommand(line, &s->commands[i]);
      out.push_back(line);
    }
    return out;
  }
  qvtest::TempFolder folder_;
};

TEST_F(SymbolEditDialogTest, TheRegionFollowsTheDrawingAsAutoAndTypedFieldsSay) {
  struct Case {
    const char* title;
    bool autoOn;
    const char* commands;  // typed into the plot commands (null: untouched)
    const char* typedX2;   // typed into X2 (null: untouched)
    BoxAnswer answer;
    SchBox region;
    bool asked;
  };
  // Every row starts from a new Box with the region -32,-20,32,16. In the second row only the
  // right edge grows, 32 to 48; the top stays at -20 although the typed drawing has no label,
  // since a region is not shrunk to its drawing. The last row draws to 48 but ends at the typed
  // 40.
  const Case cases[] = {
      {"auto takes the extent at once", true, "R(-16,-16,48,16)\nL(R,0,-16,-20)", nullptr, BoxAnswer::Yes,
       {-32, -20, 48, 16}, false},
      {"without auto the growth is asked for", false, "R(-16,-16,48,16)", nullptr, BoxAnswer::Yes,
       {-32, -20, 48, 16}, true},
      {"a No keeps the region", false, "R(-16,-16,48,16)", nullptr, BoxAnswer::No, {-32, -20, 32, 16}, true},
      {"nothing beyond the region asks nothing", false, "R(-8,-8,8,8)", nullptr, BoxAnswer::Yes,
       {-32, -20, 32, 16}, false},
      {"a typed coordinate wins over auto", true, "R(-16,-16,48,16)", "40", BoxAnswer::Yes, {-32, -20, 40, 16},
       false},
  };
  for (const Case& c : cases) {
    SymbolRecord* s = Box();
    // The check below looks only at the first box shown, so boxes from the row before must be
    // gone.
    messages_->Clear();
    messages_->QueueAnswer(c.answer);
    const int result = Edit(s, [&c](FakeSetupForm& f) {
      EXPECT_TRUE(f.Checked(kSymEditAuto));
      // Auto is ticked when the editor opens and a click toggles it, so only the rows without auto
      // click.
      if (!c.autoOn) f.Click(kSymEditAuto);
      if (c.commands) f.Type(kSymEditCommands, c.commands);
      // Typed after the commands, so that the coordinate has to hold against an extent that
      // already reaches 48.
      if (c.typedX2) f.Type(kSymEditX2, c.typedX2);
      return OkResult(f);
    });
    // This holds for the No row too: No refuses the larger region, not the edit.
    EXPECT_EQ(result, 1) << c.title;
    EXPECT_EQ(s->region.x1, c.region.x1) << c.title;
    EXPECT_EQ(s->region.y1, c.region.y1) << c.title;
    EXPECT_EQ(s->region.x2, c.region.x2) << c.title;
    EXPECT_EQ(s->region.y2, c.region.y2) << c.title;
    const bool asked = !messages_->Shown().empty() &&
                       messages_->Shown().front().text == "Symbol region too small - update region?";
    EXPECT_EQ(asked, c.asked) << c.title;
  }
}

TEST_F(SymbolEditDialogTest, LabelsWidenTheExtentOnlyForReferenceAndValue) {
  SymbolRecord* s = MakeSymbol("S", kSymbolPart, "L(1,0,100,100);L(R,0,-40,0,2);L(V,0,0,30)");
  // With a character width of 10 and a line height of 18, the reference gives x1 = -40 - 4 * 10 =
  // -80 and the value gives x2 = 0 + 4 * 10 = 40 and y2 = 30 + 18 = 48. Had the attribute line
  // counted, x2 and y2 would be at least 100.
  const SchBox extent = SymbolDrawExtent(*s, {0, 0, 0, 0}, true, false, 10, 18);
  // The attribute line at 100, 100 is left out; the right-justified
  // reference reaches 4 characters left of its x; the value's line adds its
  // height below.
  EXPECT_EQ(extent.x1, -80);
  EXPECT_EQ(extent.x2, 40);
  EXPECT_EQ(extent.y2, 48);
}

TEST_F(SymbolEditDialogTest, PlotCommandLinesAreCompiledOneByOne) {
  SymbolRecord* s = Box();
  // An emptied field keeps the drawing.
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              f.Type(kSymEditCommands, "\n");
              return OkResult(f);
            }),
            1);
  // The label made with four values reads back with six, the omitted ones filled in.
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"R(-16,-16,16,16)", "L(R,0,-16,-20,0,2)"}));
  // A line that does not compile is dropped; an origin offset shifts the
  // lines after it and nothing compiled afterwards.
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              // The text mixes both kinds of line end on purpose; each must separate commands.
              f.Type(kSymEditCommands, "M(0,0)\r\nnonsense\nO(8,8)\nV(8,0)\n");
              return OkResult(f);
            }),
            1);
  // The origin command stays in the drawing but prints without numbers, as its shift is already in
  // the coordinates after it: 8 + 8 = 16 and 0 + 8 = 8. M(0,0) came before it and is not moved.
  EXPECT_EQ(Lines(s), (std::vector<std::string>{"M(0,0)", "O()", "V(16,8)"}));
  // An offset left over from the edit would turn this into M(8,8).
  SymbolRecord* next = MakeSymbol("NEXT", kSymbolPart, "M(0,0)");
  EXPECT_EQ(Lines(next), (std::vector<std::string>{"M(0,0)"}));
}

TEST_F(SymbolEditDialogTest, ThePartBoxProposesAndDropsTheValue) {
  SymbolRecord* s = Box();
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              EXPECT_TRUE(f.Checked(kSymEditPart));
              EXPECT_EQ(f.Text(kSymEditValue), "AMP");
              // Part was ticked, so this click clears it, and OK then empties the stored value.
              // The second run below starts from that empty value.
              f.Click(kSymEditPart);
              return OkResult(f);
            }),
            1);
  EXPECT_STREQ(s->value, "");
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              // The name goes in before Part is clicked because the proposed value is built from
              // it: xbuf loses its leading x and is put in capitals, giving BUF.
              f.Type(kSymEditName, "xbuf");
              f.Click(kSymEditPart);
              EXPECT_EQ(f.Text(kSymEditValue), "BUF");
              f.Choose(kSymEditDevice, 1);
              f.Type(kSymEditPrefix, "u");
              return OkResult(f);
            }),
            1);
  EXPECT_STREQ(s->name, "XBUF");
  EXPECT_STREQ(s->value, "BUF");
  EXPECT_STREQ(s->deviceLetter, "X");
  EXPECT_STREQ(s->refPrefix, "U");
}

TEST_F(SymbolEditDialogTest, CancelAnEmptiedNameOrAnInvalidSymbolLeaveTheSymbol) {
  SymbolRecord* s = Box();
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              f.Type(kSymEditName, "OTHER");
              return 0;
            }),
            0);
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              f.Type(kSymEditName, "");
              return OkResult(f);
            }),
            0);
  EXPECT_EQ(Edit(s, [](FakeSetupForm& f) {
              f.Click(kSymEditAuto);
              // The left edge stays at -32, so a right edge of -40 would turn the region inside
              // out. OK is then answered with 0.
              f.Type(kSymEditX2, "-40");
              return OkResult(f);
            }),
            0);
  // All three runs used the same symbol, so one look at the end covers them: the name would show a
  // leak from the first two, x2 one from the third.
  EXPECT_STREQ(s->name, "XAMP");
  EXPECT_EQ(s->region.x2, 32);
}

TEST_F(SymbolEditDialogTest, ThePinEditorEditsTheTableEntryByEntry) {
  SymbolRecord* s = Box();
  // Kept in a variable because it is played inside the outer step, at the click on the pins
  // button.
  const SetupStep pins = [](FakeSetupForm& p) {
    EXPECT_EQ(p.Items(kPinDlgList), (std::vector<std::string>{"#1: P[2,-32,0,-16,-1,IN]", "#2: P[4,32,0,16,-1,OUT]"}));
    EXPECT_FALSE(p.IsEnabled(kPinDlgPaste));
    // Copy the first pin; New Pin then adds a copy of it, moved and renamed.
    p.Click(kPinDlgCopy);
    EXPECT_TRUE(p.IsEnabled(kPinDlgPaste));
    p.Click(kPinDlgNew);
    // Selections count from 0 while the list text counts from 1: index 2 is pin #3.
    EXPECT_EQ(p.Selection(kPinDlgList), 2);
    p.Type(kPinDlgY, "12");  // off the grid: snapped with a warning
    p.Type(kPinDlgName, "IN2");
    // Next Pin after the last goes to the first; Paste inserts before it.
    p.Click(kPinDlgNext);
    EXPECT_EQ(p.Selection(kPinDlgList), 0);
    p.Click(kPinDlgPaste);
    // The pin type buttons have consecutive ids, so the choice is the first id plus an offset. The
    // selected pin is now the pasted one, which also gets the number 7 below.
    p.Click(kPinDlgStandard + 2);  // hidden: no direction
    EXPECT_FALSE(p.IsEnabled(kPinDlgTop));
    p.Type(kPinDlgNumber, "7");
    return OkResult(p);
  };
  EXPECT_EQ(Edit(s, [this, &pins](FakeSetupForm& f) {
              dialogs_.Expect(kPins, pins);
              f.Click(kSymEditPins);
              EXPECT_EQ(f.Text(kSymEditPinCount), "4");
              return OkResult(f);
            }),
            2);
  ASSERT_EQ(s->pinCount, 4);
  // The table ends as pasted copy, IN, OUT, IN2. New added IN2 at the end, and Paste at the front
  // moved the others down by one.
  EXPECT_EQ(s->pins[0].side, 0);
  EXPECT_EQ(s->pins[0].number, 7);
  EXPECT_STREQ(s->pins[1].name, "IN");
  EXPECT_STREQ(s->pins[3].name, "IN2");
  // The typed 12 was moved to the grid at 16.
  EXPECT_EQ(s->pins[3].y, 16);
  // The warning says #3 because the pin was still third when its y was typed; the later Paste made
  // it fourth.
  EXPECT_EQ(messages_->LastText(), "Pin #3 starting point has been adjusted to nearest grid coordinate");
}

TEST_F(SymbolEditDialogTest, ThePinEditorRefusesThe129thPin) {
  SymbolRecord* s = MakeSymbol("MANY", kSymbolPart, "R(-16,-16,16,16)");
  s->pinCount = 128;
  s->pins = static_cast<PinRecord*>(MemAlloc(128 * sizeof(PinRecord)));
  std::memset(s->pins, 0, 128 * sizeof(PinRecord));
  // SymbolPinDialog takes no symbol: it edits the session's pin table, which must be loaded first.
  ASSERT_EQ(LoadSymbolPinTable(s), 1);
  dialogs_.Expect(kPins, [](FakeSetupForm& p) {
    // New and Paste would each make pin 129 and are each refused with a message, while Copy adds
    // nothing and stays silent. That makes the two messages counted below, and OK still returns 1.
    p.Click(kPinDlgNew);
    p.Click(kPinDlgCopy);
    p.Click(kPinDlgPaste);
    return OkResult(p);
  });
  EXPECT_EQ(SymbolPinDialog(nullptr), 1);
  EXPECT_EQ(Session().gSymbolPinTable.count, 128);
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->LastText(), "Number of pins: 129 exceeds symbol editor limit");
}

TEST_F(SymbolEditDialogTest, TheCodeTextIsTheEntryOnly) {
  const std::string path = folder_ / "one.sym";
  // What comes before the header and after .end is left out and line ends become plain newlines.
  // The bracket that closes D[ does not end the entry.
  folder_.Write("one.sym", "* a comment\r\n\r\n[ABC  ;Box]\r\nR[0,0,8,8]\r\nD[\r\nR(0,0,8,8)\r\n]\r\n.end\r\nafter\r\n");
  bool readable = false;
  EXPECT_EQ(ReadSymbolCodeText(path, &readable), "[ABC  ;Box]\nR[0,0,8,8]\nD[\nR(0,0,8,8)\n]\n.end\n\n");
  EXPECT_TRUE(readable);
}

TEST_F(SymbolEditDialogTest, EditedCodeReplacesTheWholeSymbolAndLeavesNoFile) {
  // The code editor's working folder is set to the empty temporary folder, so the last check of
  // this test can tell whether a file was left behind.
  std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s/", folder_.path().c_str());
  SymbolRecord* s = Box();
  // Saved without a change: the symbol stays as it was.
  dialogs_.Expect(kCode, OkResult);
  EXPECT_EQ(EditSymbolCodeDialog(nullptr, s), 1);
  EXPECT_STREQ(s->name, "XAMP");
  // A third pin typed into the text.
  dialogs_.Expect(kCode, [](FakeSetupForm& f) {
    std::string text = f.Text(kSymCodeText);
    const std::size_t np = text.find("NP[2]");
    EXPECT_NE(np, std::string::npos);
    // The count and the pin lines have to agree, so NP is raised to 3 together with the added P
    // line, which must stand before .END.
    text.replace(np, 5, "NP[3]");
    text.insert(text.find(".END"), "P[3,0,16,8,-1,GND]\n");
    f.Type(kSymCodeText, text);
    return OkResult(f);
  });
  EXPECT_EQ(EditSymbolCodeDialog(nullptr, s), 1);
  ASSERT_EQ(s->pinCount, 3);
  EXPECT_STREQ(s->pins[2].name, "GND");
  // Cancel: nothing changes.
  dialogs_.Expect(kCode, [](FakeSetupForm& f) {
    f.Type(kSymCodeText, "[BROKEN]\n");
    return 0;
  });
  EXPECT_EQ(EditSymbolCodeDialog(nullptr, s), 0);
  EXPECT_EQ(s->pinCount, 3);
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(SymbolEditDialogTest, ALargeSymbolKeepsEveryPinThroughItsCode) {
  std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s/", folder_.path().c_str());
  // Many pins and few draw commands: far more text than the drawing alone
  // would suggest.
  constexpr int kPinsMany = 200;
  std::string draw = "R(0,0,64,4816)";
  SymbolRecord* s = MakeSymbol("WIDE", kSymbolPart, draw.c_str(), {-16, 0, 64, 4816});
  s->pinCount = kPinsMany;
  s->pins = static_cast<PinRecord*>(MemAlloc(kPinsMany * sizeof(PinRecord)));
  // Pins sit 24 apart, so the last is at y = 24 * 199 = 4776, still inside the region's lower edge
  // of 4816. Names run from P0 to P199, numbers from 1 to 200.
  for (int i = 0; i < kPinsMany; ++i) {
    s->pins[i] = {2, -16, 24 * i, 0, i + 1, 0, "", {}};
    std::snprintf(s->pins[i].name, sizeof s->pins[i].name, "P%d", i);
  }
  dialogs_.Expect(kCode, [](FakeSetupForm& f) {
    f.Type(kSymCodeText, f.Text(kSymCodeText));
    return OkResult(f);
  });
  ASSERT_EQ(EditSymbolCodeDialog(nullptr, s), 1);
  ASSERT_EQ(s->pinCount, kPinsMany);
  // The last pin is the one to look at, since a text cut short loses its end first.
  EXPECT_STREQ(s->pins[kPinsMany - 1].name, "P199");
  EXPECT_EQ(s->pins[kPinsMany - 1].y, 24 * (kPinsMany - 1));
}

TEST_F(SymbolEditDialogTest, ASymbolEditedAsTextAndSavedToALibraryCopyReloadsIdentical) {
  std::snprintf(Doc().gSchematicFolder, sizeof Doc().gSchematicFolder, "%s/", folder_.path().c_str());
  ASSERT_EQ(OpenDefaultSymbolLibrary(), 1);
  // The edit is saved to a copy, so the default library stays as it is for other tests.
  const std::string copy = folder_ / "mylib.sym";
  std::filesystem::copy_file(Session().gSymbolLibrary.fullPath, copy);
  CloseSymbolLibrary();
  SetSymbolLibraryPath(copy.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  SymbolValue edited;
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("R"), "R", edited.get()), 1);
  const int pins = edited->pinCount;
  dialogs_.Expect(kSymbolEditor, [](FakeSetupForm& f) {
    f.Click(kSymEditCode);
    // The code editor has closed by now; the symbol editor's own fields must show the new text, or
    // OK would write the old description back.
    EXPECT_EQ(f.Text(kSymEditDescription), "Resistor, edited");
    return OkResult(f);
  });
  dialogs_.Expect(kCode, [](FakeSetupForm& f) {
    std::string text = f.Text(kSymCodeText);
    // Replaces the header up to and including its closing bracket and keeps the newline after it.
    text.replace(0, text.find("]\n") + 1, "[R  ;Resistor, edited]");
    // The 3 skips D[ and its newline, so the circle becomes the first draw command.
    text.insert(text.find("D[\n") + 3, "C(0,24,4)\n");
    f.Type(kSymCodeText, text);
    return OkResult(f);
  });
  // The code is edited from inside the symbol editor, as the user does it.
  EXPECT_EQ(EditSymbolDialog(nullptr, edited.get(), nullptr, kSymbolEditor), 1);
  ASSERT_TRUE(dialogs_.AllPlayed());
  EXPECT_EQ(edited->pinCount, pins);
  EXPECT_STREQ(edited->description, "Resistor, edited");
  messages_->QueueAnswer(BoxAnswer::Yes);  // replace the entry
  ASSERT_GE(SaveSymbolToLibrary(copy.c_str(), edited.get(), edited->description), 1);

  // Closed and opened again so that the symbol is read from the saved file and not from a record
  // still in memory.
  CloseSymbolLibrary();
  SetSymbolLibraryPath(copy.c_str(), nullptr);
  ASSERT_EQ(OpenSymbolLibrary(), 1);
  SymbolValue reloaded;
  ASSERT_EQ(CopySymbolAtIndex(FindSymbolInIndex("R"), "R", reloaded.get()), 1);
  EXPECT_EQ(SymbolEqual(edited.get(), reloaded.get()), 1);
  EXPECT_STREQ(reloaded->description, "Resistor, edited");
  EXPECT_EQ(std::string(FormatSymbolText(reloaded.get(), "", 1)), FormatSymbolText(edited.get(), "", 1));
}

}  // namespace
