/*
 * Checks the RTF reader and writer. The first tests read small hand-written texts and compare
 * runs, paragraph formats and plain text; later ones feed damaged input, which must still give a
 * document with at least one paragraph. The round trips write a document, read it back and expect
 * an equal one, so reader and writer have to agree on escapes, defaults and the merging of runs.
 * The last test applies this to altered copies of a sample file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/byte_codec.h"
#include "docbrowser/rtf_reader.h"
#include "docbrowser/rtf_writer.h"

namespace qv::docbrowser {
namespace {

// EXPECT_TRUE is used because the ASSERT macros of GoogleTest need a function returning void.
// After a failure the document is still returned and the test goes on.
RichDocument Read(const std::string& rtf) {
  RtfReadResult r = ReadRtf(rtf);
  EXPECT_TRUE(r.ok) << r.error;
  return r.document;
}

TEST(BrowserRtfReaderTest, FontsColoursAndCharacterFormats) {
  RichDocument d = Read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern\\fcharset0 Courier New;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
      "\\pard\\plain\\f0\\fs20 plain {\\b bold} {\\i\\cf1 red italic} {\\ul under\\ulnone line}"
      " \\f1\\fs28\\cf2 mono\\par}");
  ASSERT_EQ(d.paragraphs.size(), 2u);
  const auto& runs = d.paragraphs[0].runs;
  // Text is split where the format changes, so the blanks between the groups are runs 2 and 4. The
  // blank after the underlined group has the same format as "line" and joins it, which makes eight
  // runs and not nine.
  ASSERT_EQ(runs.size(), 8u);
  EXPECT_EQ(runs[0].text, "plain ");
  EXPECT_EQ(runs[0].format.face, "Times New Roman");
  EXPECT_EQ(runs[0].format.halfPoints, 20);
  // The colour table starts with an empty entry, so index 0 is automatic and \cf1 is the red one.
  EXPECT_TRUE(runs[0].format.colour.automatic);
  EXPECT_EQ(runs[1].text, "bold");
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_EQ(runs[3].text, "red italic");
  EXPECT_TRUE(runs[3].format.italic);
  EXPECT_EQ(runs[3].format.colour, (RichColour{false, 255, 0, 0}));
  EXPECT_EQ(runs[5].text, "under");
  EXPECT_TRUE(runs[5].format.underline);
  EXPECT_EQ(runs[6].text, "line ");
  EXPECT_FALSE(runs[6].format.underline);
  EXPECT_EQ(runs[7].text, "mono");
  EXPECT_EQ(runs[7].format.face, "Courier New");
  EXPECT_EQ(runs[7].format.halfPoints, 28);
  EXPECT_EQ(runs[7].format.colour, (RichColour{false, 0, 128, 0}));
  EXPECT_TRUE(d.paragraphs[1].runs.empty());  // the text after the last mark
}

TEST(BrowserRtfReaderTest, ParagraphFormatsAppliesAtTheParagraphMark) {
  RichDocument d = Read(
      "{\\rtf1 \\pard\\qc\\li720\\ri360\\fi-360\\tx1440\\tx720 centred\\par"
      "\\pard\\qr right\\par \\qj justified\\line next\\tab col\\par left}");
  ASSERT_EQ(d.paragraphs.size(), 4u);
  EXPECT_EQ(d.paragraphs[0].format.align, ParaAlign::kCenter);
  EXPECT_EQ(d.paragraphs[0].format.leftIndent, 720);
  EXPECT_EQ(d.paragraphs[0].format.rightIndent, 360);
  EXPECT_EQ(d.paragraphs[0].format.firstIndent, -360);
  // Tabs come out sorted although the text gives 1440 first. The next \pard clears them.
  EXPECT_EQ(d.paragraphs[0].format.tabs, (std::vector<int>{720, 1440}));
  EXPECT_EQ(d.paragraphs[1].format.align, ParaAlign::kRight);
  EXPECT_TRUE(d.paragraphs[1].format.tabs.empty());
  // There is no \pard before \qj, so it replaces the right alignment still in force.
  EXPECT_EQ(d.paragraphs[2].format.align, ParaAlign::kJustify);
  // In plain text a paragraph mark becomes \n, a line break \v and a tab \t.
  EXPECT_EQ(d.PlainText(), "centred\nright\njustified\vnext\tcol\nleft");
}

TEST(BrowserRtfReaderTest, EscapesAndUnicode) {
  RichDocument d = Read(
      "{\\rtf1\\ansi\\ansicpg1252\\uc1 caf\\'e9 \\'80 \\u8364?\\u-3913? {\\uc2\\u937 xx}"
      "\\u-10179?\\u-8704? \\{\\}\\\\ a\\~b \\emdash\\lquote q\\rquote}");
  EXPECT_EQ(d.PlainText(),
            "caf\xC3\xA9 \xE2\x82\xAC \xE2\x82\xAC\xEF\x82\xB7 \xCE\xA9\xF0\x9F\x98\x80 {}\\ a\xC2\xA0"
            "b \xE2\x80\x94\xE2\x80\x98q\xE2\x80\x99");
}

TEST(BrowserRtfReaderTest, SkipsDestinationsItDoesNotShow) {
  RichDocument d = Read(
      "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1 Symbol;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
      "{\\*\\generator Writer;}{\\*\\unknown stuff}{\\pict\\bin4 {}}x}"
      "{\\header head}\\f1 text{\\*\\bkmkstart b}"
      "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}"
      "{\\upr{ansi}{\\*\\ud{uni}}}}");
  EXPECT_EQ(d.PlainText(), "textshownuni");
  ASSERT_FALSE(d.paragraphs[0].runs.empty());
  EXPECT_EQ(d.paragraphs[0].runs[0].format.face, "Symbol");
}

TEST(BrowserRtfReaderTest, DamagedInputNeverFails) {
  // Unclosed groups, stray braces, a cut escape, deep nesting.
  std::string deep = "{\\rtf1 a";
  // 5000 unclosed groups check that nesting depth does not bring the reader down.
  for (int i = 0; i < 5000; ++i) deep += "{";
  deep += "b";
  for (const std::string& s : {std::string("{\\rtf1 {\\b open"), std::string("{\\rtf1 x}}}} y"),
                               std::string("{\\rtf1 cut\\'4"), std::string("{\\rtf1 \\u"), deep}) {
    RtfReadResult r = ReadRtf(s);
    EXPECT_TRUE(r.ok) << s.substr(0, 30);
    EXPECT_FALSE(r.document.paragraphs.empty());
  }
  // Text without an RTF header is refused, but an empty input is an empty document with one
  // paragraph.
  EXPECT_FALSE(ReadRtf("plain text").ok);
  RtfReadResult empty = ReadRtf("");
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.document.paragraphs.size(), 1u);
}

TEST(BrowserRtfRoundTripTest, WrittenDocumentsReadBackEqual) {
  RichDocument d;
  CharFormat base;
  base.face = "Times New Roman";
  // 21 half points is 10.5 points, a size that whole points could not carry through the round
  // trip.
  base.halfPoints = 21;
  CharFormat bold = base;
  bold.bold = true;
  bold.colour = {false, 0x12, 0x34, 0x56};
  CharFormat mono;
  mono.face = "Courier New";
  mono.halfPoints = 18;
  mono.italic = mono.underline = true;
  CharFormat noFace;  // takes the reader's default face
  RichParagraph p1;
  p1.format.align = ParaAlign::kCenter;
  p1.format.leftIndent = 1440;
  p1.format.firstIndent = -720;
  p1.format.rightIndent = 363;
  p1.format.tabs = {360, 2000};
  // Covers the characters that RTF uses itself, then UTF-8 of two, three and four bytes, and a tab
  // and a line break inside a run. Neighbouring runs differ in format, since the reader would
  // merge equal ones and the comparison would fail.
  p1.runs = {{base, "Title {with} \\braces\\ and caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"}, {bold, "\tbold\vline"}};
  RichParagraph p2;
  p2.runs = {{mono, "mono"}, {noFace, " default"}};
  RichParagraph empty;
  // Empty paragraphs in the middle and at the end must survive as well.
  d.paragraphs = {p1, empty, p2, empty};
  std::string rtf = WriteRtf(d);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_EQ(Read(rtf), d);
  // And the written text is stable.
  EXPECT_EQ(WriteRtf(Read(rtf)), rtf);
}

}  // namespace
}  // namespace qv::docbrowser

namespace qv::docbrowser {
namespace {

// Damaged copies of a real document: cut anywhere, bytes flipped, braces
// dropped. The reader must come back with a document every time.
TEST(BrowserRtfReaderTest, DamagedCopiesOfARealDocumentNeverBreakTheReader) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/docbrowser/formatted.rtf", std::ios::binary);
  std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Stops here if the sample was not read: the modulo by s.size() below would divide by zero on an
  // empty string.
  ASSERT_GT(original.size(), 500u);
  // The seed is fixed, so a failing round number leads to the same damage on the next run. The
  // shift drops the low bits, which repeat after short periods in a generator of this kind.
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string s = original;
    int edits = 1 + static_cast<int>(next() % 8);
    for (int e = 0; e < edits; ++e) {
      std::size_t at = next() % s.size();
      switch (next() % 4) {
        // The position is below the current length, which is at least 6, so this can shorten the
        // text but not lengthen it.
        case 0: s.resize(std::max<std::size_t>(6, at)); break;
        case 1: s[at] = static_cast<char>(next() & 0xFF); break;
        case 2: s.erase(at, 1 + next() % 5); break;
        case 3: s.insert(at, 1, "{}\\'0u-"[next() % 7]); break;
      }
      // An erase can leave fewer than six bytes, or none. Putting the bare header back keeps the
      // next modulo valid.
      if (s.size() < 6) s = "{\\rtf1";
    }
    RtfReadResult r = ReadRtf(s);
    // Damage to the header may make the reader refuse the text; such rounds end without further
    // checks.
    if (r.ok) {
      EXPECT_FALSE(r.document.paragraphs.empty());
      // Whatever was read writes and reads back the same.
      EXPECT_EQ(ReadRtf(WriteRtf(r.document)).document, r.document) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace qv::docbrowser
