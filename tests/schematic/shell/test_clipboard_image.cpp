// The private clipboard bytes: what Copy writes reads back into the same
// objects (and writes again to the same bytes), what the format leaves
// behind stays behind, and damaged data from anywhere is refused whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "schematic/model/graphics_objects.h"
#include "schematic/model/junctions.h"
#include "schematic/model/library_links.h"
#include "schematic/model/node_labels.h"
#include "schematic/model/part_records.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/selection.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_generators.h"
#include "schematic/model/symbol_records.h"
#include "schematic/model/text_objects.h"
#include "schematic/model/text_utils.h"
#include "schematic/model/wires.h"
#include "schematic/shell/clipboard_image.h"
#include "schematic/shell/command_ids.h"
#include "schematic/shell/selection_tools.h"
#include "tests/schematic/shell/editing_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reduces the object list to its kinds in buffer order, so one comparison covers the number, the
// types and the order of the items.
std::vector<int> Kinds(const PasteBuffer& b) {
  std::vector<int> kinds;
  for (const auto& item : b.items) kinds.push_back(item->kind);
  return kinds;
}

// The helpers are public, and the inherited ones are made public too, because the copy steps of
// the round trip cases are lambdas outside the class that work on a reference to the fixture.
class ClipboardImageTest : public EditingFixture {
 public:
  using EditingFixture::build_;
  using EditingFixture::Command;
  using EditingFixture::PlaceParts;
  using EditingFixture::PlaceRcCircuit;
  using EditingFixture::RightPress;

  void TearDown() override {
    // Releases what the test copied while the base fixture is still set up.
    ClearPasteBuffer(Buffer());
    EditingFixture::TearDown();
  }
  void SelectEverything(int mode) {
    View().gSelectMode = mode;
    MarkAllSelected();
    // Counted after the marking, because the count is taken from the marks.
    View().gSelectedCount = CountSelectedObjects();
  }
  // A placed R1 with a parameter line, a netlist template and a model link.
  PartRecord* PlaceLinkedResistor(const char* templateText = "R%r %1 %2 10k") {
    PlaceParts("R", {{400, 320}});
    RightPress(400, 320);
    // The head of the list is the new part only while the document has no other part, so this
    // helper has to come before other parts are placed.
    PartRecord* part = Doc().gPartListHead;
    // Texts are given to the records as copies of their own, so a caller may pass a temporary
    // string.
    part->paramLines[0] = DuplicateString("TC=0.01");
    part->netlistTemplate = DuplicateString(templateText);
    LibraryLink* link = NewLibraryLink();
    link->path = DuplicateString("models.lib");
    link->kind = kLinkIncludeFile;
    link->scope = kLinkScopePart;
    part->modelLink = link;
    return part;
  }
  GraphicRecord* AddGraphic() {
    GraphicRecord* g = AppendGraphic();
    g->kind = kGraphicRectangle;
    g->x1 = 600, g->y1 = 600, g->x2 = 665, g->y2 = 633;
    return g;
  }
  // A subcircuit block AMP with a description, a described parameter, its
  // generator settings with two pin definitions, a hierarchy symbol and
  // one wire of its own.
  SubcktRecord* AddBlock() {
    SubcktRecord* block = NewSubckt();
    std::snprintf(block->name, sizeof block->name, "%s", "AMP");
    block->description = DuplicateString("an amplifier");
    block->areaX1 = 100, block->areaY1 = 100, block->areaX2 = 203, block->areaY2 = 150;
    // Zeroed memory leaves the parameter fields that are not set below at zero or null.
    block->params = static_cast<SubcktParam*>(std::calloc(1, sizeof(SubcktParam)));
    block->paramCount = 1;
    std::snprintf(block->params[0].name, sizeof block->params[0].name, "%s", "GAIN");
    block->params[0].defaultValue = 10.0f;
    block->params[0].description = DuplicateString("voltage gain");
    // The settings start as raw memory, so the init call has to fill them before the name and the
    // pins are set.
    block->symbolSettings = SymbolGenSettingsInit(static_cast<SymbolGenSettings*>(std::malloc(sizeof(SymbolGenSettings))));
    std::snprintf(block->symbolSettings->name, sizeof block->symbolSettings->name, "%s", "XAMP");
    // Two pin definitions are there so that the round trip can show them staying behind.
    block->symbolSettings->pinDefs = static_cast<GenPinDef*>(std::calloc(2, sizeof(GenPinDef)));
    block->symbolSettings->pinCount = 2;
    build_.Wire({120, 120}, {184, 120});
    // The new wire is the tail of the list, and its owner makes it part of the block. Adding
    // another wire between these two lines would put the wrong one in the block.
    Doc().gWireListTail->owner = block;
    return block;
  }
};

// What one copy puts in the buffer and what must come out of the bytes.
struct RoundTripCase {
  const char* name;
  // Builds the objects and runs the Copy command, so the bytes are written from a buffer that Copy
  // itself has filled.
  std::function<void(ClipboardImageTest&)> copy;
  // Empty for the copies of a single part, wire, label or text, which are held in the buffer's
  // single item and not in its list.
  std::vector<int> kinds;  // the items read back (object lists)
  std::function<void(const PasteBuffer&)> check;
  // False where the first write holds something that reading does not keep, such as a graphic's
  // kind word or the end of an overlong text.
  bool sameBytes = true;  // written again, the bytes are the same
};

// GoogleTest finds this function by its name and prints the case name in failures; a struct with
// function members would otherwise appear as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class ClipboardRoundTrip : public ClipboardImageTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ClipboardRoundTrip, ReadsBackWhatWasCopied) {
  const RoundTripCase& c = GetParam();
  c.copy(*this);
  const Bytes bytes = WriteClipData(Buffer());
  ASSERT_GT(bytes.size(), kClipHeaderSize);
  PasteBuffer read;
  // The result is the number of bytes used. Asking for the full size shows that the reader ends
  // exactly where the writer did, with no bytes left over.
  ASSERT_EQ(ReadClipData(bytes.data(), bytes.size(), &read), bytes.size());
  EXPECT_EQ(read.mode, Buffer().mode);
  EXPECT_EQ(read.centre.x, Buffer().centre.x);
  EXPECT_EQ(read.centre.y, Buffer().centre.y);
  EXPECT_EQ(read.scale, Buffer().scale);
  EXPECT_EQ(Kinds(read), c.kinds);
  // An ASSERT that fails inside the check leaves only the lambda; the rest of this test still
  // runs, including the clean-up at the end.
  c.check(read);
  // Written from the buffer just read, which also catches a field that is lost or altered in
  // reading but has no expectation of its own in the check.
  const Bytes again = WriteClipData(read);
  if (c.sameBytes)
    EXPECT_EQ(again, bytes);
  else
    EXPECT_NE(again, bytes);
  ClearPasteBuffer(read);
}

// The case names become part of the test names through the lambda at the end, so they must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ClipboardRoundTrip,
    ::testing::Values(
        RoundTripCase{"PartWithItsSymbolAndModelLink",
                      [](ClipboardImageTest& t) {
                        t.PlaceLinkedResistor();
                        View().gSelectMode = kSelectObject;
                        SelectPart(Doc().gPartListHead);
                        t.Command(kCmdCopy);
                      },
                      {},
                      [](const PasteBuffer& b) {
                        ASSERT_EQ(b.mode, kPastePart);
                        const PasteItem& s = b.single;
                        ASSERT_NE(s.symbolCopy, nullptr);
                        EXPECT_STREQ(s.symbolCopy->name, "R");
                        EXPECT_GT(s.symbolCopy->pinCount, 0);
                        EXPECT_GT(s.symbolCopy->commandCount, 0);
                        // The pointer to the document's symbol is not carried over; the symbol
                        // travels as the item's own symbolCopy, checked above.
                        EXPECT_EQ(s.part.symbol, nullptr);
                        EXPECT_STREQ(s.part.reference, "R1");
                        EXPECT_STREQ(s.part.paramLines[0], "TC=0.01");
                        EXPECT_STREQ(s.part.netlistTemplate, "R%r %1 %2 10k");
                        // The link is stored inside the item and the part points at it. Such an
                        // item cannot be copied member by member, as the copied pointer would
                        // still lead to the old item.
                        ASSERT_EQ(s.part.modelLink, &s.modelLink);
                        EXPECT_STREQ(s.modelLink.path, "models.lib");
                        EXPECT_EQ(s.modelLink.kind, kLinkIncludeFile);
                      }},
        // A text above the format's limit is cut: 512 written, 511 kept.
        RoundTripCase{"PartWithALongTemplate",
                      [](ClipboardImageTest& t) {
                        // The temporary string lives until the end of this statement, which is
                        // enough because the helper duplicates it.
                        t.PlaceLinkedResistor(std::string(600, 'x').c_str());
                        View().gSelectMode = kSelectObject;
                        SelectPart(Doc().gPartListHead);
                        t.Command(kCmdCopy);
                      },
                      {},
                      [](const PasteBuffer& b) {
                        EXPECT_EQ(std::strlen(b.single.part.netlistTemplate), 511u);
                      },
                      false},
        RoundTripCase{"Wire",
                      [](ClipboardImageTest& t) {
                        t.build_.Wire({320, 320}, {368, 320});
                        View().gSelectMode = kSelectObject;
                        SelectWire(Doc().gWireListTail);
                        t.Command(kCmdCopy);
                      },
                      {},
                      [](const PasteBuffer& b) {
                        EXPECT_EQ(b.single.wire.orientation, kWireHorizontal);
                        EXPECT_EQ(b.single.wire.x1, 320);
                        EXPECT_EQ(b.single.wire.x2, 368);
                        // A wire without a label comes back with a null pointer and not with an
                        // empty text.
                        EXPECT_EQ(b.single.wire.label, nullptr);
                      }},
        RoundTripCase{"Label",
                      [](ClipboardImageTest& t) {
                        t.build_.Label("OUT", {504, 320});
                        View().gSelectMode = kSelectObject;
                        SelectNodeLabel(Doc().gLabelListTail);
                        t.Command(kCmdCopy);
                      },
                      {},
                      [](const PasteBuffer& b) {
                        EXPECT_STREQ(b.single.label.name, "OUT");
                        EXPECT_EQ(b.single.label.x, 504);
                      }},
        RoundTripCase{"Text",
                      [](ClipboardImageTest& t) {
                        t.build_.Text("a note", {600, 200});
                        View().gSelectMode = kSelectObject;
                        SelectTextObject(Doc().gTextListTail);
                        t.Command(kCmdCopy);
                      },
                      {},
                      [](const PasteBuffer& b) {
                        EXPECT_STREQ(b.single.text.text, "a note");
                        EXPECT_EQ(b.single.text.boxLines, nullptr);
                      }},
        // Graphics stay behind: their kind words are read and add nothing.
        RoundTripCase{"GroupWithoutItsGraphic",
                      [](ClipboardImageTest& t) {
                        t.PlaceRcCircuit();
                        t.AddGraphic();
                        t.build_.Text("rc", {600, 200});
                        t.SelectEverything(kSelectGroup);
                        t.Command(kCmdCopy);
                      },
                      {kItemPart, kItemPart, kItemPart, kItemJunction, kItemWire, kItemWire, kItemWire, kItemWire,
                       kItemWire, kItemLabel, kItemLabel, kItemText},
                      [](const PasteBuffer& b) {
                        // The positions follow the kinds above: parts at 0 to 2, the junction at
                        // 3, wires at 4 to 8, labels at 9 and 10, and the text at 11. The graphic
                        // takes up no position.
                        EXPECT_STREQ(b.items[0]->part.reference, "R1");
                        EXPECT_STREQ(b.items[0]->symbolCopy->name, "R");
                        EXPECT_STREQ(b.items[1]->part.reference, "C1");
                        EXPECT_STREQ(b.items[9]->label.name, "IN");
                        EXPECT_STREQ(b.items[11]->text.text, "rc");
                      },
                      false},
        // The block travels with its texts, parameters, settings and symbol,
        // but without the generator's pin definitions.
        RoundTripCase{"SubcircuitBlock",
                      [](ClipboardImageTest& t) {
                        SubcktRecord* block = t.AddBlock();
                        t.PlaceParts("R", {{140, 140}});
                        t.RightPress(140, 140);
                        // The block borrows the symbol of the resistor placed in it, which saves
                        // generating one and gives the copy a hierarchy symbol to carry.
                        block->symbol = Doc().gPartListTail->symbol;
                        Doc().gPartListTail->owner = block;
                        // Only the wire is marked, and it is the only item expected back, although
                        // the resistor belongs to the block as well.
                        Doc().gWireListTail->selected = 1;
                        View().gSelectMode = kSelectSubckt;
                        View().gSelectedCount = 1;
                        Doc().gCurrentCircuit = block;
                        t.Command(kCmdCopy);
                        // The symbol was only borrowed from the resistor. Copy has already taken
                        // its own, so the pointer is cleared to leave the symbol with one holder
                        // in the document.
                        block->symbol = nullptr;
                      },
                      {kItemWire},
                      [](const PasteBuffer& b) {
                        ASSERT_EQ(b.blockHeld, 1);
                        EXPECT_STREQ(b.block.name, "AMP");
                        EXPECT_STREQ(b.block.description, "an amplifier");
                        ASSERT_EQ(b.block.paramCount, 1);
                        EXPECT_STREQ(b.block.params[0].name, "GAIN");
                        EXPECT_STREQ(b.block.params[0].description, "voltage gain");
                        ASSERT_NE(b.block.symbolSettings, nullptr);
                        EXPECT_STREQ(b.block.symbolSettings->name, "XAMP");
                        // The document's block has two pin definitions, yet the second write gives
                        // the same bytes. The writer therefore leaves them out already, and they
                        // are not dropped by the reader.
                        EXPECT_EQ(b.block.symbolSettings->pinCount, 0);
                        ASSERT_NE(b.block.symbol, nullptr);
                        EXPECT_STREQ(b.block.symbol->name, "R");
                        EXPECT_EQ(b.block.pins, nullptr);
                      }},
        RoundTripCase{"AllModeBlocks",
                      [](ClipboardImageTest& t) {
                        t.build_.Wire({320, 320}, {368, 320});
                        t.AddBlock();
                        t.SelectEverything(kSelectAll);
                        t.Command(kCmdCopy);
                      },
                      {kItemWire, kItemBlock, kItemWire},
                      [](const PasteBuffer& b) {
                        // In this mode the block is an item of the list instead of the buffer's
                        // block member. It comes before its own wire, the one starting at 120, and
                        // after the loose wire at 320.
                        EXPECT_STREQ(b.items[1]->block.name, "AMP");
                        EXPECT_EQ(b.items[2]->wire.x1, 120);
                      }}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

// A junction or a graphic alone is not for the clipboard, and neither is an
// empty buffer.
TEST_F(ClipboardImageTest, AJunctionOrAGraphicAloneWritesNothing) {
  // Nothing has been copied yet, so this is the empty buffer.
  EXPECT_TRUE(WriteClipData(Buffer()).empty());
  build_.Junction({480, 320});
  View().gSelectMode = kSelectObject;
  // The junction is selected by hand, which takes both the document's pointer and the mark on the
  // object.
  Doc().gSelectedJunction = Doc().gJunctionListHead;
  Doc().gJunctionListHead->selected = 1;
  Command(kCmdCopy);
  // Shows that Copy did take the junction, so the empty result on the next line comes from the
  // writer refusing it and not from a copy that failed.
  ASSERT_EQ(Buffer().mode, kPasteJunction);
  EXPECT_TRUE(WriteClipData(Buffer()).empty());
  AddGraphic();
  Doc().gSelectedGraphic = Doc().gGraphicListHead;
  Doc().gGraphicListHead->selected = 1;
  Command(kCmdCopy);
  ASSERT_EQ(Buffer().mode, kPasteGraphic);
  EXPECT_TRUE(WriteClipData(Buffer()).empty());
}

// ---- Damage ----

void PutInt(Bytes& b, std::size_t at, std::int32_t v) {
  // Stores the lowest byte first: 1000000000, or 3B9ACA00 in hex, becomes 00 CA 9A 3B, and -1
  // becomes four FF bytes. The position is not checked, so at + 4 must not exceed the size.
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Offsets of the images the damage cases change.
constexpr std::size_t kHeaderMode = 0, kHeaderCount = 4, kHeaderScale = 16, kHeaderBlock = 20;
// An object list of a junction, a wire and the text "hi".
constexpr std::size_t kFirstKind = 24, kWireAt = 80, kTextAt = 144, kTextStringAt = 516, kListSize = 523;
// One part: a symbol image without arrays or texts, then the part image
// without texts, then its model link.
constexpr std::size_t kSymbolAt = 24, kPartAt = 724;

// The offsets above depend on these three items and their order. The text comes last: its length
// word is at 516, and the three bytes of "hi" with its NUL end the image at 523. A longer text or
// another item would move the positions the damage cases write to.
Bytes ListImage() {
  PasteBuffer b;
  // The buffer's list holds pointers to its items, so this reference stays good when further items
  // are appended.
  PasteItem& dot = AppendPasteItem(b);
  dot.kind = kItemJunction;
  dot.junction.x = dot.junction.y = 80;
  PasteItem& wire = AppendPasteItem(b);
  wire.kind = kItemWire;
  wire.wire.orientation = kWireHorizontal;
  wire.wire.x2 = wire.wire.dx = 64;
  PasteItem& text = AppendPasteItem(b);
  text.kind = kItemText;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "hi");
  b.centre = {40, 40};
  return WriteClipData(b);
}

Bytes PartImage() {
  PasteBuffer b;
  b.mode = kPastePart;
  PasteItem& s = b.single;
  s.kind = kItemPart;
  s.symbolCopy = SymbolNew();
  // The symbol needs a real kind, because a kind of zero is one of the damages that must be
  // refused.
  s.symbolCopy->kind = kSymbolPart;
  std::snprintf(s.symbolCopy->name, sizeof s.symbolCopy->name, "%s", "R");
  std::snprintf(s.part.reference, sizeof s.part.reference, "%s", "R1");
  s.modelLink.path = DuplicateString("models.lib");
  // The part points at the link within the same item, the arrangement Copy and the reader use. The
  // link is written last, so its kind and scope are the final two words, which the link cases
  // reach from the end of the image.
  s.part.modelLink = &s.modelLink;
  return WriteClipData(b);
}

struct DamageCase {
  const char* name;
  // A plain function pointer, because the test compares it with ListImage and a std::function can
  // only be compared with null.
  Bytes (*image)();
  // Works on the case's own bytes and may also shorten them, as the truncation cases do.
  std::function<void(Bytes&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ClipboardDamage : public ClipboardImageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(ClipboardDamage, IsRefusedWhole) {
  Bytes bytes = GetParam().image();
  // Only the list image has a fixed size to compare with. If the format changed, the offsets would
  // hit other fields, and a refusal would no longer prove what the case name says.
  ASSERT_EQ(bytes.size(), GetParam().image == ListImage ? kListSize : bytes.size());
  {
    PasteBuffer intact;
    // The untouched image must be accepted first; otherwise a refusal further down could have a
    // cause other than the damage.
    ASSERT_NE(ReadClipData(bytes.data(), bytes.size(), &intact), 0u) << "the image before the damage";
  }
  GetParam().damage(bytes);
  PasteBuffer read;
  // Something was there before: the failed read leaves nothing.
  AppendPasteItem(read).kind = kItemWire;
  EXPECT_EQ(ReadClipData(bytes.data(), bytes.size(), &read), 0u);
  EXPECT_FALSE(PasteBufferHolds(read));
}

// Each case spoils one aspect of an image that is otherwise accepted. Where a count has a
// companion word, both are set, so that the reader really goes on to the array.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardDamage,
    ::testing::Values(
        DamageCase{"HeaderOnly", ListImage, [](Bytes& b) { b.resize(kClipHeaderSize); }},
        DamageCase{"UnknownMode", ListImage, [](Bytes& b) { PutInt(b, kHeaderMode, 7); }},
        DamageCase{"LoneJunctionMode", ListImage, [](Bytes& b) { PutInt(b, kHeaderMode, kPasteJunction); }},
        DamageCase{"ScaleThree", ListImage, [](Bytes& b) { PutInt(b, kHeaderScale, 3); }},
        DamageCase{"BlockFlagTwo", ListImage, [](Bytes& b) { PutInt(b, kHeaderBlock, 2); }},
        DamageCase{"NoItems", ListImage, [](Bytes& b) { PutInt(b, kHeaderCount, 0); }},
        DamageCase{"NegativeCount", ListImage, [](Bytes& b) { PutInt(b, kHeaderCount, -3); }},
        DamageCase{"CountBeyondTheData", ListImage, [](Bytes& b) { PutInt(b, kHeaderCount, 1000000000); }},
        DamageCase{"OneItemMoreThanThere", ListImage, [](Bytes& b) { PutInt(b, kHeaderCount, 4); }},
        DamageCase{"UnknownItemKind", ListImage, [](Bytes& b) { PutInt(b, kFirstKind, 7); }},
        DamageCase{"WireNeitherWay", ListImage, [](Bytes& b) { PutInt(b, kWireAt, 3); }},
        DamageCase{"TextBoxFlagTwo", ListImage, [](Bytes& b) { PutInt(b, kTextAt + 260, 2); }},
        DamageCase{"TextColourOffPalette", ListImage, [](Bytes& b) { PutInt(b, kTextAt + 312, 16); }},
        DamageCase{"StringAboveTheLimit", ListImage, [](Bytes& b) { PutInt(b, kTextStringAt, 513); }},
        DamageCase{"NegativeString", ListImage, [](Bytes& b) { PutInt(b, kTextStringAt, -1); }},
        DamageCase{"StringPastTheEnd", ListImage, [](Bytes& b) { PutInt(b, kTextStringAt, 100); }},
        DamageCase{"EndInsideTheString", ListImage, [](Bytes& b) { b.pop_back(); }},
        DamageCase{"EndInsideTheWire", ListImage, [](Bytes& b) { b.resize(kWireAt + 30); }},
        DamageCase{"SymbolKindZero", PartImage, [](Bytes& b) { PutInt(b, kSymbolAt + 4, 0); }},
        DamageCase{"PinsAboveTheLimit",
                   PartImage,
                   [](Bytes& b) {
                     // 1001 tests the limit on the pin count itself. The next case uses 900, which
                     // is below that, so there the refusal has to come from the image being too
                     // short for so many pins.
                     PutInt(b, kSymbolAt + 224, 1001);
                     PutInt(b, kSymbolAt + 228, 1);
                   }},
        DamageCase{"PinsBeyondTheData",
                   PartImage,
                   [](Bytes& b) {
                     PutInt(b, kSymbolAt + 224, 900);
                     PutInt(b, kSymbolAt + 228, 1);
                   }},
        DamageCase{"NineOrientationSteps", PartImage, [](Bytes& b) { PutInt(b, kPartAt + 192, 9); }},
        DamageCase{"UnknownOrientationStep",
                   PartImage,
                   [](Bytes& b) {
                     // The number of steps has to be raised to 1 first, or the bad step value 2
                     // behind it would not count as part of the list.
                     PutInt(b, kPartAt + 192, 1);
                     PutInt(b, kPartAt + 196, 2);
                   }},
        DamageCase{"AttributesBeyondTheData",
                   PartImage,
                   [](Bytes& b) {
                     // The intact part has no attributes, so claiming 50 sends the reader past the
                     // end of the data.
                     PutInt(b, kPartAt + 252, 50);
                     PutInt(b, kPartAt + 256, 1);
                   }},
        DamageCase{"UnknownLinkKind", PartImage, [](Bytes& b) { PutInt(b, b.size() - 8, 9); }},
        DamageCase{"UnknownLinkScope", PartImage, [](Bytes& b) { PutInt(b, b.size() - 4, -1); }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A fixed text field without its NUL ends inside its width.
TEST_F(ClipboardImageTest, FixedTextsEndInsideTheirFields) {
  Bytes bytes = PartImage();
  // All 32 bytes of the field are filled, so no NUL is left to end the name.
  std::memset(&bytes[kSymbolAt + 12], 'N', 32);  // the symbol's name
  std::memset(&bytes[kPartAt + 36], 'R', 32);    // the part's reference
  PasteBuffer read;
  // Unlike the damage cases, this image is accepted: a missing NUL in a fixed field is repaired
  // and does not cause a refusal.
  ASSERT_NE(ReadClipData(bytes.data(), bytes.size(), &read), 0u);
  // The field's last byte is given up for the NUL, so 32 letters come back as 31.
  EXPECT_EQ(std::strlen(read.single.symbolCopy->name), 31u);
  EXPECT_LT(std::strlen(read.single.part.reference), 32u);
}

}  // namespace
