/*
 * Exercises the text objects of a sheet, both single lines and boxes of several lines: what they
 * add to the netlist, how dialogs edit them, how they are found under the cursor, copied and
 * stored as a binary image. The tests put records into the document's text list, call the code and
 * then look at the list, the text or the bytes it produced. List, selection and view settings are
 * shared state, so the table tests empty the list before each case. Dialogs are played by runner
 * functions that change the dialog state in the user's place.
 */
#include "schematic/model/text_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/memory.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_dialogs.h"
#include "schematic/model/text_utils.h"
#include "schematic/simulation/netlist_text.h"
#include "tests/schematic/object_fixture.h"

namespace {

class TextObjectTest : public ObjectFixture {
 protected:
  // The runners capture test locals by reference, so they are removed before those locals could be
  // used again.
  void TearDown() override {
    SetTextDialogRunners(nullptr, nullptr);
    ObjectFixture::TearDown();
  }
  // Returns what the netlist writer puts out for the current text list. Callers set the flag to 0
  // first and read it afterwards to learn whether a command was written.
  static std::string Netlist(int* hasCommand) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    WriteNetlistText(f, hasCommand);
    // The memory stream sets buffer and size reliably only when it is flushed or closed, so the
    // string is built after this. The buffer comes from malloc and is the caller's to free.
    std::fclose(f);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
  }
};

TEST_F(TextObjectTest, NetlistLinesByUseKindAndCircuit) {
  struct Case {
    const char* line;
    int use;
    const char* written;
    int command;
  };
  // In automatic use the first character after leading blanks decides: a dot, a star or a # is
  // written, other lines are not. Only the dot lines raise the command flag.
  const Case cases[] = {
      {".tran 1n 1u", kTextNetlistAuto, ".tran 1n 1u\n", 1},
      {"  .op", kTextNetlistAuto, "  .op\n", 1},
      {"* a comment", kTextNetlistAuto, "* a comment\n", 0},
      {"#AUTOPLOT V(out)", kTextNetlistAuto, "#AUTOPLOT V(out)\n", 0},
      {"R1 1 2 1k", kTextNetlistAuto, "", 0},
      {"R1 1 2 1k", kTextNetlistAlways, "R1 1 2 1k\n", 0},
      {".tran 1n 1u", kTextNetlistNever, "", 0},
      {"+ 2 3", kTextNetlistAuto, "", 0},     // a lone continuation is never written
      {"+ 2 3", kTextNetlistAlways, "", 0},
      {"", kTextNetlistAlways, "\n", 0},
  };
  for (const Case& c : cases) {
    FreeTextList();
    AddText(c.line, c.use, 100);
    int command = 0;
    EXPECT_EQ(Netlist(&command), c.written) << c.line << " use " << c.use;
    EXPECT_EQ(command, c.command) << c.line;
  }
}

TEST_F(TextObjectTest, NetlistLinesGoTopOfTheSheetFirst) {
  AddText(".lower", kTextNetlistAuto, 300);
  AddText(".upper", kTextNetlistAuto, 100);
  AddText(".same height, first in the list", kTextNetlistAuto, 200);
  AddText(".same height, second", kTextNetlistAuto, 200);
  // Eight units past the sheet's height puts this text off the sheet, which keeps it out of the
  // netlist.
  AddText(".below the sheet", kTextNetlistAuto, View().gSheetExtent.height + 8);
  // At heights 50 and 60 this text and the next would come before .upper, so if either were
  // written the output would start with it.
  AddText(".disabled", kTextNetlistAuto, 50)->disabled = 1;
  AddText(".another circuit", kTextNetlistAuto, 60)->owner = NewSubckt();
  int command = 0;
  // The list holds heights 300, 100, 200, 200 and the output runs 100, 200, 200, 300. Equal
  // heights keep their order in the list.
  EXPECT_EQ(Netlist(&command),
            ".upper\n.same height, first in the list\n.same height, second\n.lower\n");
  EXPECT_EQ(command, 1);
  for (const TextRecord* t = Doc().gTextListHead; t; t = t->next) EXPECT_EQ(t->selected, 0);
}

TEST_F(TextObjectTest, BoxesWriteTheirLinesByUse) {
  struct Case {
    const char* lines;
    int use;
    const char* written;
    int kind;
  };
  // A box is written after a blank line, but one with nothing to write adds no blank line either.
  // Automatic use picks line by line, so "plain" is dropped beside .tran. A continuation goes
  // along with the line before it. The kind is 3 with a command, 1 with plain lines only and 0
  // when nothing is written.
  const Case cases[] = {
      {".tran 1n 1u\nplain", kTextNetlistAuto, "\n.tran 1n 1u\n", 3},
      {".tran 1n 1u\nplain", kTextNetlistAlways, "\n.tran 1n 1u\nplain\n", 3},
      {"plain\nmore", kTextNetlistAlways, "\nplain\nmore\n", 1},
      {"plain\nmore", kTextNetlistAuto, "", 0},
      {".model d1 d\n+ is=1e-14", kTextNetlistAuto, "\n.model d1 d\n+ is=1e-14\n", 3},
      {"* note\n+ x", kTextNetlistNever, "", 0},
  };
  for (const Case& c : cases) {
    FreeTextList();
    TextRecord* box = AddBox(c.lines, c.use, 10);
    EXPECT_EQ(TextBoxHasCommand(box), c.kind) << c.lines;
    int command = 0;
    EXPECT_EQ(Netlist(&command), c.written) << c.lines << " use " << c.use;
  }
}

TEST_F(TextObjectTest, BoxLinesOneByOne) {
  TextRecord* box = AddBox("abc\nx", kTextNetlistAuto, 0);
  std::string line;
  // An argument of 0 starts at the first line and 1 goes on from the last call; the result is the
  // line's length, or -1 at the end.
  EXPECT_EQ(NextTextBoxLine(box, 0, &line), 3);
  EXPECT_EQ(line, "abc");
  EXPECT_EQ(NextTextBoxLine(box, 1, &line), -1);  // a last line of one character
  EXPECT_EQ(NextTextBoxLine(box, 0, &line), 3);   // starts again
  FreeTextList();
  box = AddBox("", kTextNetlistAuto, 0);
  // The box owns its lines, so they are freed before the pointer is cleared to test a box without
  // any.
  MemFree(box->boxLines);
  box->boxLines = nullptr;
  EXPECT_EQ(NextTextBoxLine(box, 0, &line), -1);
  EXPECT_EQ(TextLineKind("   .end"), 3);
  EXPECT_EQ(TextLineKind("+"), 2);
  EXPECT_EQ(TextLineKind("#x"), 1);
  EXPECT_EQ(TextLineKind(""), 0);
}

TEST_F(TextObjectTest, FontSizeByKindAndScale) {
  View().gFontState.referenceSize = 10;
  TextRecord* t = AddText("x", 0, 0);
  EXPECT_EQ(TextFontSize(t), 13);
  Doc().gSymbolScale = 2;
  // Scale 2 doubles the 13 to 26. Once the record is a box, neither the enlargement nor the scale
  // applies and the reference size of 10 is used.
  EXPECT_EQ(TextFontSize(t), 26);
  t->boxFlag = 1;
  EXPECT_EQ(TextFontSize(t), 10);
}

TEST_F(TextObjectTest, TextBoxDialogReadsLinesWithinTheLimits) {
  // The control shows carriage return and line feed, and reads lines back
  // one by one, each cut to 255 characters.
  EXPECT_EQ(TextBoxLinesForControl("a\nb"), "a\r\nb");
  std::string longLine(300, 'L');
  EXPECT_EQ(TextBoxLinesFromControl("a\r\n" + longLine + "\r\nb"), "a\n" + std::string(255, 'L') + "\nb");
  // The whole stops before the line that would bring it above 15999.
  std::string line(200, 'x');
  std::string many;
  for (int i = 0; i < 100; ++i) many += line + "\r\n";
  std::string lines = TextBoxLinesFromControl(many);
  // Each line costs 200 characters and a line feed, the last one no line feed. 79 lines make 78 *
  // 201 + 200 = 15878; another would add 201 and reach 16079, above the limit.
  EXPECT_EQ(lines.size(), 78u * 201u + 200u);
  EXPECT_LE(lines.size(), 15999u);

  TextRecord* box = AddBox("old", kTextNetlistAuto, 0);
  std::string shown;
  SetTextDialogRunners(nullptr, [&](void*, TextBoxDialogState* s) {
    shown = s->text;
    s->text = ".op\r\n* done";
    s->netlistUse = kTextNetlistAlways;
    s->modified = true;
    return 1;
  });
  EXPECT_EQ(EditTextBoxDialog(nullptr, box), 10);
  EXPECT_EQ(shown, "old");
  // The control's line ends are turned back into single line feeds before they are stored.
  EXPECT_STREQ(box->boxLines, ".op\n* done");
  EXPECT_EQ(box->netlistUse, kTextNetlistAlways);
  EXPECT_EQ(EditTextBoxDialog(nullptr, nullptr), -1);
}

TEST_F(TextObjectTest, EditSelectedTextCountsUnlessCancelled) {
  TextRecord* t = AddText("old", 0, 0);
  int answer = 0;
  // The answer is captured by reference, so one runner plays cancel, accept and failure in turn.
  SetTextDialogRunners(
      [&](void*, TextObjectDialogState* s) {
        s->text = std::string(300, 'y');
        s->modified = true;
        return answer;
      },
      nullptr);
  SelectTextObject(t);
  EditSelectedText(nullptr);
  // The runner had already changed the state, so the dialog works on a copy that a cancel throws
  // away.
  EXPECT_STREQ(t->text, "old");
  EXPECT_EQ(Doc().gModifiedCount, 0);
  EXPECT_EQ(Doc().gSelectedText, nullptr);
  answer = 1;
  // Editing drops the selection even when cancelled, so the text has to be selected again.
  SelectTextObject(t);
  EditSelectedText(nullptr);
  // The 300 characters are cut to 255, leaving room for the terminator in a 256-byte field.
  EXPECT_EQ(std::string(t->text), std::string(255, 'y'));
  EXPECT_EQ(Doc().gModifiedCount, 1);
  EXPECT_EQ(t->colour, t->normalColour);
  // A dialog that cannot be shown says so and counts as a change, as an
  // ended dialog does.
  answer = -1;
  SelectTextObject(t);
  EditSelectedText(nullptr);
  EXPECT_EQ(messages_->LastText(), "Unable to display dialog");
}

TEST_F(TextObjectTest, CursorFindsTheExtentBox) {
  TextRecord* t = AddText("x", 0, 100);
  t->x = 10;
  t->extentY1 = -12;
  t->extentX2 = 30;
  // The extents are relative to the text's position: 10 + 30 = 40 and 100 - 12 = 88. The cursor
  // sits exactly on that corner, which still counts as inside; 41 does not.
  View().gCursorPoint = {40, 88};
  EXPECT_EQ(FindTextAtCursor(), t);
  View().gCursorPoint = {41, 88};
  EXPECT_EQ(FindTextAtCursor(), nullptr);
}

TEST_F(TextObjectTest, CopiesOwnTheirBoxLines) {
  TextRecord* box = AddBox("a\nb", 1, 0);
  // The record is marked as selected so that the snapshot has something to reset: copies must come
  // back unselected and in the normal colour.
  box->selected = 1;
  box->colour = 12;
  int count = 0;
  TextRecord* array = SnapshotTextList(&count);
  ASSERT_EQ(count, 1);
  EXPECT_NE(array[0].boxLines, box->boxLines);
  EXPECT_STREQ(array[0].boxLines, "a\nb");
  EXPECT_EQ(array[0].selected, 0);
  EXPECT_EQ(array[0].colour, View().gDrawColours.frame);
  // Freeing the originals first shows that the array's box lines are its own.
  FreeTextList();
  ASSERT_EQ(RestoreTextList(array, count), 1);
  EXPECT_STREQ(Doc().gTextListHead->boxLines, "a\nb");
  EXPECT_EQ(Doc().gTextListHead->owner, top_);
  // The restored record must have its own lines too, or the delete that follows would free them a
  // second time.
  FreeTextArray(array, count);
  EXPECT_EQ(DeleteTextObjectCmd(Doc().gTextListHead), 1);
  EXPECT_EQ(Doc().gTextCount, 0);
}

TEST_F(TextObjectTest, ImageKeepsReservedBytes) {
  SubcktRecord* block = NewSubckt();
  block->index = 2;
  TextRecord* t = AddBox("lines", 1, 300);
  std::snprintf(t->text, sizeof t->text, "title");
  t->x = 8, t->extentX2 = 64, t->extentY2 = 24, t->normalColour = 4, t->colour = 12, t->owner = block;
  // Each byte gets a different value, 0xA0 to 0xB7, so a shift by one place would show at offsets
  // 328 and 351.
  for (int i = 0; i < 24; ++i) t->reserved328[i] = static_cast<std::uint8_t>(0xA0 + i);
  t->reserved292[1] = 7;
  qv::ByteWriter out;
  WriteTextImage(out, *t);
  ASSERT_EQ(out.bytes().size(), kTextRecordSize);
  qv::ByteReader in(out.bytes());
  EXPECT_EQ(in.FixedTextAt(0, 256), "title");
  EXPECT_EQ(in.I32At(256), 1);
  // The image cannot hold pointers. Box lines become a mere flag, and the owner is written as its
  // circuit's index, the 2 at offset 364.
  EXPECT_EQ(in.I32At(260), 1);
  EXPECT_EQ(in.I32At(264), 1);
  EXPECT_EQ(in.I32At(272), 300);
  EXPECT_EQ(in.I32At(284), 64);
  // The second reserved integer lies four bytes after offset 292.
  EXPECT_EQ(in.I32At(296), 7);
  in.Seek(300);
  EXPECT_FLOAT_EQ(in.F32(), 1.35f);
  EXPECT_EQ(in.I32At(312), 4);
  EXPECT_EQ(out.bytes()[328], 0xA0);
  EXPECT_EQ(out.bytes()[351], 0xA0 + 23);
  EXPECT_EQ(in.I32At(352), 12);
  EXPECT_EQ(in.I32At(364), 2);
  // The reader takes the image from the current position, which the float check above had moved.
  in.Seek(0);
  TextRecord back{};
  int owner = 0;
  bool hasLines = false;
  ASSERT_TRUE(ReadTextImage(in, &back, &owner, &hasLines));
  EXPECT_TRUE(hasLines);
  EXPECT_EQ(owner, 2);
  EXPECT_EQ(back.boxLines, nullptr);
  // Only the index and the flag came back, so the caller fills in both pointers before writing
  // again. The lines are borrowed from the original record and must not be freed through this one.
  back.owner = block;
  back.boxLines = t->boxLines;
  qv::ByteWriter again;
  WriteTextImage(again, back);
  EXPECT_EQ(ImageDifferences(out.bytes(), again.bytes()), "");
}

}  // namespace
