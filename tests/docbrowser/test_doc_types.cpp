/*
 * Checks how a document's type is found from its contents, and how the types turn into rows,
 * labels and extensions for the open and save prompts. Detection runs on files written to a
 * temporary folder, with Word 6 samples built in memory by CompoundFile. Installed converters
 * change both halves: they decide whether Word 6 and Write files are recognised, and they add rows
 * to the filter lists. The filter tests therefore install converters first, then call
 * FindConverterFiles, and read the lists last.
 */
#include <gtest/gtest.h>

#include "common/byte_codec.h"
#include "docbrowser/compound_file.h"
#include "docbrowser/doc_detect.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/text_converter.h"
#include "tests/docbrowser/browser_test_fixture.h"

namespace qv::docbrowser {
namespace {

// A minimal compound file: header, one FAT sector, one directory sector
// holding the root and one stream.
std::string CompoundFile(const std::u16string& streamName) {
  // Three blocks of 512 bytes: the header, then sector 0 and sector 1. Sector n starts at (n + 1)
  // * 512, so the directory in sector 1 lies at 1024.
  ByteWriter w(512 * 3);
  const std::uint8_t sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  w.Seek(0);
  w.Bytes(sig, 8);
  w.Seek(0x18);
  w.U16(0x3E);
  w.U16(3);
  w.U16(0xFFFE);
  w.U16(9);
  w.U16(6);
  w.Seek(0x2C);
  w.U32(1);           // FAT sectors
  w.U32(1);           // first directory sector
  w.U32(0);
  w.U32(4096);
  w.U32(0xFFFFFFFE);  // no mini FAT
  w.U32(0);
  w.U32(0xFFFFFFFE);  // no DIFAT sectors
  w.U32(0);
  w.U32(0);           // FAT sector 0
  // With the entry above, these 108 make 109 entries of four bytes. They start at 0x4C and fill
  // the header exactly: 76 + 436 = 512.
  for (int i = 1; i < 109; ++i) w.U32(0xFFFFFFFF);
  w.Seek(512);  // sector 0: the FAT
  // The first entry marks sector 0 as the FAT itself, the second ends the directory's chain after
  // one sector. The other 126 are free, which makes 128 entries of four bytes, one full sector.
  w.U32(0xFFFFFFFD);
  w.U32(0xFFFFFFFE);
  for (int i = 2; i < 128; ++i) w.U32(0xFFFFFFFF);
  // Writes the name, its length and the type of one 128-byte directory entry. The length is in
  // bytes and includes the terminating zero: "Root Entry" has 10 characters, so (10 + 1) * 2 = 22.
  auto entry = [&w](std::size_t at, const std::u16string& name, std::uint8_t type) {
    w.Seek(at);
    for (char16_t c : name) w.U16(c);
    w.Seek(at + 0x40);
    w.U16(static_cast<std::uint16_t>((name.size() + 1) * 2));
    w.U8(type);
  };
  entry(1024, u"Root Entry", 5);
  entry(1024 + 128, streamName, 2);
  const auto& b = w.bytes();
  return std::string(b.begin(), b.end());
}

class BrowserDocTypesTest : public BrowserTest {
 protected:
  TempFolder folder_;
};

TEST_F(BrowserDocTypesTest, DetectsTypesFromFirstBytesAndEmptyFilesFromTheirName) {
  struct Case {
    const char* name;
    std::string bytes;
    int type;
  };
  // Contents win over the name, so a.txt with RTF inside is RTF. The name decides for the empty
  // files, where the extension's case does not matter. Samples with zero bytes need an explicit
  // length, or std::string would stop at the first zero. One "M" is not enough for a program.
  const Case cases[] = {
      {"a.txt", "{\\rtf1 hello}", kDocTypeRtf},
      {"b.rtf", "", kDocTypeRtf},
      {"c.DOC", "", kDocTypeWord6},
      {"d.out", "", kDocTypeText},
      {"e.doc", std::string("\xDB\xA5\x2D\x00more", 8), kDocTypeWord2},
      {"f.exe", "MZ\x90", kDocTypeProgram},
      {"g.wri", std::string("\x31\xBE\x00\x00", 4), kDocTypeText},  // no Write converter
      {"h.doc", CompoundFile(u"WordDocument"), kDocTypeText},       // no Word 6 converter
      {"i.out", "Circuit: listing\n", kDocTypeText},
      {"j", "M", kDocTypeText},
  };
  for (const Case& c : cases) {
    FileError error;
    EXPECT_EQ(DetectDocumentType(folder_.Write(c.name, c.bytes), error), c.type) << c.name;
  }
  FileError error;
  EXPECT_EQ(DetectDocumentType(folder_.File("missing.out"), error), -1);
  EXPECT_EQ(error.cause, FileCause::kFileNotFound);
  // A folder is refused like a missing file, with -1.
  EXPECT_EQ(DetectDocumentType(folder_.path(), error), -1);
}

TEST_F(BrowserDocTypesTest, InstalledConvertersDecideWordAndWriteFiles) {
  // A converter that accepts whatever file it is asked about, so the results below depend on the
  // bytes and streams that detection itself looks at.
  auto fake = [] {
    auto lib = std::make_unique<ConverterLibrary>();
    lib->isFormatCorrect = [](const std::string&, std::string&) { return 1; };
    return lib;
  };
  InstallConverterLibrary("MSWD6_32.WPC", fake);
  InstallConverterLibrary("write32.wpc", fake);
  FileError error;
  // The stream name alone separates these two samples: the one with summary information gives
  // kDocTypeWord6Original, the one with WordDocument gives kDocTypeWord6.
  EXPECT_EQ(DetectDocumentType(folder_.Write("w.doc", CompoundFile(u"\u0005SummaryInformation")), error),
            kDocTypeWord6Original);
  EXPECT_EQ(DetectDocumentType(folder_.Write("v.doc", CompoundFile(u"WordDocument")), error), kDocTypeWord6);
  EXPECT_EQ(DetectDocumentType(folder_.Write("x.wri", std::string("\x32\xBE\x00", 3)), error), kDocTypeWrite);
  EXPECT_TRUE(HasSummaryInformation(folder_.File("w.doc")));
  EXPECT_FALSE(HasSummaryInformation(folder_.File("v.doc")));
  // Cut at 600 bytes, the file ends inside the FAT sector and has no directory at 1024. The answer
  // must be false and not a read past the end.
  EXPECT_FALSE(HasSummaryInformation(folder_.Write("cut.doc", CompoundFile(u"x").substr(0, 600))));
}

std::vector<std::string> Labels(bool open) {
  std::vector<std::string> out;
  for (const FileFilterEntry& e : BuildFileFilter(open)) out.push_back(e.label);
  return out;
}

TEST_F(BrowserDocTypesTest, FilterListsWithoutConverters) {
  FindConverterFiles();
  EXPECT_EQ(Labels(true), (std::vector<std::string>{"Rich Text Format (*.rtf)", "SPICE Output Files (*.out)",
                                                    "SPICE Library Files (*.lib)", "SPICE Circuit Files (*.cir)",
                                                    "Text Files (*.txt)", "Text Documents - MS-DOS Format (*.txt)",
                                                    "All Documents (*.*)"}));
  EXPECT_EQ(Labels(false), (std::vector<std::string>{"Rich Text Format (RTF)", "Text Document", "Text Document",
                                                     "Text Document", "Text Document",
                                                     "Text Document - MS-DOS Format"}));
  // With no type given (-1), the open prompt starts on the circuit files. A save prompt starts on
  // the row of the document's type, and plain text takes the first of its several rows, hence
  // .out.
  FilePromptSetup open = MakeFilePromptSetup(true, -1);
  EXPECT_EQ(open.filters[open.filterIndex].label, "SPICE Circuit Files (*.cir)");
  EXPECT_EQ(open.defaultExtension, ".cir");
  FilePromptSetup save = MakeFilePromptSetup(false, kDocTypeRtf);
  EXPECT_EQ(save.filters[save.filterIndex].pattern, "*.rtf");
  FilePromptSetup saveText = MakeFilePromptSetup(false, kDocTypeText);
  EXPECT_EQ(saveText.defaultExtension, ".out");
  // Indexes count from 0 within the list in question: 5 is the last of the six save rows, 6 the
  // last of the seven open rows, and 7 is past the end.
  EXPECT_EQ(ChosenDocType(5, false), kDocTypeOemText);
  EXPECT_EQ(ChosenDocType(6, true), kDocTypeAll);
  EXPECT_EQ(ChosenDocType(7, true), -1);
}

TEST_F(BrowserDocTypesTest, FilterListsWithConverters) {
  // These libraries have no format check set; for the lists it is enough that the converters are
  // installed.
  InstallConverterLibrary("MSWD6_32.WPC", [] { return std::make_unique<ConverterLibrary>(); });
  InstallConverterLibrary("WRITE32.WPC", [] { return std::make_unique<ConverterLibrary>(); });
  FindConverterFiles();
  std::vector<std::string> open = Labels(true);
  ASSERT_EQ(open.size(), 9u);
  EXPECT_EQ(open[1], "Word for Windows 6.0 (*.doc)");  // the duplicate row stays out
  EXPECT_EQ(open[3], "SPICE Output Files (*.out)");
  EXPECT_EQ(Labels(false)[1], "Word for Windows 6.0");
  // Type rows and filter indexes drift apart because hidden rows take no index. Row 2 is hidden
  // and gives -1, row 3 becomes index 1 right after RTF at index 0, and index 3 leads back to row
  // 5.
  EXPECT_EQ(TypeRowToFilterIndex(2, true), -1);
  EXPECT_EQ(TypeRowToFilterIndex(3, true), 1);
  EXPECT_EQ(FilterIndexToTypeRow(3, true), 5);
}

TEST_F(BrowserDocTypesTest, RowsAndExtensions) {
  EXPECT_EQ(DocTypeRowFor(kDocTypeText), 5);
  EXPECT_EQ(DocTypeRowFor(kDocTypeOemText), 9);
  EXPECT_EQ(DocTypeRowFor(kDocTypeRtf), 1);
  // Programs can be detected and named, but they have no row in the type table.
  EXPECT_EQ(DocTypeRowFor(kDocTypeProgram), -1);
  EXPECT_EQ(DefaultExtensionFor(5), ".out");
  EXPECT_EQ(DefaultExtensionFor(11), "");
  EXPECT_EQ(DocTypeName(kDocTypeWord6), "Word for Windows 6.0");
  EXPECT_EQ(DocTypeName(kDocTypeProgram), "Executable");
}

}  // namespace
}  // namespace qv::docbrowser
