// User part files: what the writer puts in them comes back from the reader
// (model text, embedded symbol, "[Parts]" paths), the key lines are read by
// their rules, a failed save says so, and a part's symbol and model
// statement come from where the file says.
#include "schematic/model/user_part_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "common/ascii_text.h"
#include "schematic/model/app_symbols.h"
#include "schematic/model/library_links.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/user_part_paths.h"
#include "schematic/model/user_part_symbol.h"
#include "tests/schematic/drawing/library_fixture.h"

namespace {

class UserPartFileTest : public LibraryFixture {
 protected:
  void SetUp() override {
    LibraryFixture::SetUp();
    parts_ = folder_ + "/Parts";
    ::mkdir(parts_.c_str(), 0755);
    ::mkdir((parts_ + "/sub").c_str(), 0755);
    std::snprintf(Session().gPartsFolder, sizeof Session().gPartsFolder, "%s", parts_.c_str());
  }
  // The diode of the default library, as a part file would embed it.
  SymbolValue DefaultDiode() {
    SymbolValue diode;
    EXPECT_EQ(OpenDefaultSymbolLibrary(), 1);
    EXPECT_EQ(CopySymbolAtIndex(FindSymbolInIndex("D"), "D", diode.get()), 1);
    return diode;
  }
  UserPart Read(const std::string& path, UserPartPaths paths = UserPartPaths::kAsWritten) {
    UserPart part;
    EXPECT_TRUE(ReadUserPartFile(path, paths, &part)) << Shown();
    return part;
  }

  std::string parts_;
};

TEST_F(UserPartFileTest, WrittenPartReadsBackWithModelTextSymbolAndPartsPaths) {
  UserPart part;
  part.partNumber = "1N4148X";
  part.description = "Fast switching diode";
  part.deviceType = "DIODE";
  part.symbolName = "D";
  part.modelName = "D1N4148X";
  part.modelFile = parts_ + "/sub/diodes.lib";
  part.linkKind = kUserPartLibrary;
  part.spiceDevice = "D";
  part.hasModelText = true;
  part.modelText = ".MODEL D1N4148X D(IS=2.52N RS=0.568 N=1.752)\r\n+ BV=100\r\n\r\n";
  part.embedded = true;
  part.symbol = DefaultDiode();
  // An embedded symbol wins over a symbol file, which is then not written.
  part.symbolFile = parts_ + "/sub/mine.sym";
  const std::string path = parts_ + "/sub/1N4148X.qvp";
  ASSERT_TRUE(WriteUserPartFile(part, path));

  const std::string text = ReadFile(path);
  EXPECT_EQ(text.find("*$SYMBOLFILE="), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n*$MODELLIB=\"[Parts]/sub/diodes.lib\"\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n*$STARTSYMBOL\r\n/*\r\n[D  ;"), std::string::npos) << text;
  // The model text is the last block, without the empty line it ended with.
  const std::string tail =
      "*$STARTNETLIST\r\n.MODEL D1N4148X D(IS=2.52N RS=0.568 N=1.752)\r\n+ BV=100\r\n"
      "*$ENDNETLIST\r\n\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;

  UserPart asWritten = Read(path);
  EXPECT_EQ(asWritten.path, path);
  EXPECT_EQ(asWritten.partNumber, "1N4148X");
  EXPECT_EQ(asWritten.description, "Fast switching diode");
  EXPECT_EQ(asWritten.deviceType, "DIODE");
  EXPECT_EQ(asWritten.symbolName, "D");
  EXPECT_EQ(asWritten.modelName, "D1N4148X");
  EXPECT_EQ(asWritten.spiceDevice, "D");
  EXPECT_EQ(asWritten.modelFile, "[Parts]/sub/diodes.lib");
  EXPECT_EQ(asWritten.linkKind, kUserPartLibrary);
  EXPECT_TRUE(asWritten.symbolFile.empty());
  EXPECT_TRUE(asWritten.hasModelText);
  EXPECT_FALSE(asWritten.encrypted);
  EXPECT_EQ(asWritten.modelText, ".MODEL D1N4148X D(IS=2.52N RS=0.568 N=1.752)\r\n+ BV=100\r\n");
  ASSERT_TRUE(asWritten.embedded);
  EXPECT_EQ(SymbolEqual(asWritten.symbol.get(), part.symbol.get()), 1);
  EXPECT_STREQ(asWritten.symbol->description, part.symbol->description);

  // Written again as read, the file is the same: nothing drifts.
  const std::string again = parts_ + "/again.qvp";
  ASSERT_TRUE(WriteUserPartFile(asWritten, again));
  EXPECT_EQ(ReadFile(again), text);

  // Resolved, "[Parts]" becomes the parts folder; a file missing there
  // keeps only its name.
  EXPECT_EQ(Read(path, UserPartPaths::kResolve).modelFile, "diodes.lib");
  WriteFile("Parts/sub/diodes.lib", "* models\n");
  EXPECT_EQ(Read(path, UserPartPaths::kResolve).modelFile, parts_ + "/sub/diodes.lib");
  EXPECT_EQ(Session().gLastUserPartFolder, parts_ + "/sub/");
  EXPECT_TRUE(messages_->Shown().empty()) << Shown();
}

TEST_F(UserPartFileTest, KeyLinesFollowTheirRules) {
  const std::string path = WriteFile("keys.qvp",
                                     "* a part written by hand, with LF line ends\n"
                                     "   *$PARTNO=  2N 2222\n"
                                     "*$SYMBOL=NPN   \n"
                                     "*$DESCR=   small   signal NPN   \n"
                                     "*$MODELINC=\"/models/my models/q.mod\"\n"
                                     "*$MODELLIB=/models/other lib.lib\n"
                                     "*$SPICEDEV=  QX\n"
                                     "*$VERSION=7\n"
                                     "*$UNKNOWN=whatever\n"
                                     "/*\n"
                                     "*$MODEL=HIDDEN\n"
                                     "*/\n"
                                     "plain text is passed over\n");
  UserPart part = Read(path);
  EXPECT_EQ(part.partNumber, "2N");
  EXPECT_EQ(part.symbolName, "NPN");
  EXPECT_EQ(part.description, "small   signal NPN");
  // The later link replaces the earlier; unquoted, a path ends at a blank.
  EXPECT_EQ(part.modelFile, "/models/other");
  EXPECT_EQ(part.linkKind, kUserPartLibrary);
  EXPECT_EQ(part.spiceDevice, "Q");
  EXPECT_TRUE(part.modelName.empty());  // inside the block comment
  EXPECT_FALSE(part.embedded);
  EXPECT_FALSE(part.hasModelText);

  UserPart quoted = Read(WriteFile("quoted.qvp", "*$SYMBOL=D\r\n*$MODELINC=\"/models/my models/q.mod\"\r\n"));
  EXPECT_EQ(quoted.modelFile, "/models/my models/q.mod");
  EXPECT_EQ(quoted.linkKind, kUserPartInclude);

  // Only the symbol: no part number, no model, no link.
  UserPart bare = Read(WriteFile("bare.qvp", "*$SYMBOL=R\n"));
  EXPECT_TRUE(bare.partNumber.empty());
  EXPECT_EQ(bare.linkKind, kUserPartNoLink);
  // Without a part number the part number is the model name.
  EXPECT_EQ(Read(WriteFile("model.qvp", "*$SYMBOL=R\n*$MODEL=RMOD\n")).partNumber, "RMOD");

  UserPart refused;
  refused.partNumber = "stale";
  EXPECT_FALSE(ReadUserPartFile(WriteFile("nosymbol.qvp", "*$PARTNO=X\n"), UserPartPaths::kResolve, &refused));
  EXPECT_EQ(messages_->LastText(), "Error in part file " + PathOf("nosymbol.qvp") + "\nNo symbol specified");
  EXPECT_TRUE(refused.partNumber.empty());
  EXPECT_FALSE(ReadUserPartFile(PathOf("missing.qvp"), UserPartPaths::kResolve, &refused));
  EXPECT_EQ(messages_->LastText(), "Cannot open part file:\n" + PathOf("missing.qvp"));

  // A file that ends inside the model text keeps what was read; ".ENCRYPTED"
  // marks the part.
  UserPart cut = Read(WriteFile("cut.qvp", "*$SYMBOL=X\n*$STARTNETLIST\n.SUBCKT A 1 2\n  .ENCRYPTED 1234\n"));
  EXPECT_TRUE(cut.hasModelText);
  EXPECT_TRUE(cut.encrypted);
  EXPECT_EQ(cut.modelText, ".SUBCKT A 1 2\r\n  .ENCRYPTED 1234\r\n");
}

TEST_F(UserPartFileTest, ModelTextPastTheLimitKeepsTheLinesThatFitAndSaysSoOnce) {
  const std::string line(500, 'X');
  std::string file = "*$SYMBOL=X\n*$STARTNETLIST\n";
  for (std::size_t size = 0; size < kMaxUserPartModelText + 5000; size += line.size() + 2) file += line + "\n";
  file += "*$ENDNETLIST\n*$DESCR=after the text\n";
  UserPart part = Read(WriteFile("big.qvp", file));
  EXPECT_LE(part.modelText.size(), kMaxUserPartModelText);
  EXPECT_GT(part.modelText.size(), kMaxUserPartModelText - line.size() - 2);
  EXPECT_EQ(part.modelText.size() % (line.size() + 2), 0u);  // whole lines only
  EXPECT_EQ(part.description, "after the text");             // the reading went on after the block
  ASSERT_EQ(messages_->Shown().size(), 1u);
  EXPECT_EQ(messages_->LastText(),
            "Part file " + PathOf("big.qvp") + "\nSPICE model too large - netlist shown truncated");
}

TEST_F(UserPartFileTest, FailedSaveIsAFailureAndLeavesNoFile) {
  UserPart part;
  part.partNumber = "X";
  part.symbolName = "R";
  // A path below a plain file cannot be made.
  WriteFile("plain", "not a folder");
  const std::string path = PathOf("plain/X.qvp");
  EXPECT_FALSE(WriteUserPartFile(part, path));
  EXPECT_EQ(messages_->LastText(), "Cannot open part file:\n" + path + "\n\nNot a directory.");
  struct stat st {};
  EXPECT_NE(::stat(path.c_str(), &st), 0);
  // No path at all is no save either.
  EXPECT_FALSE(WriteUserPartFile(part));
}

TEST_F(UserPartFileTest, PathsBelowThePartsFolderAndTheirLookUp) {
  struct Case {
    std::string path;
    std::string relative;
  };
  const Case cases[] = {
      {parts_ + "/sub/x.sym", "[Parts]/sub/x.sym"},
      {qv::Upper(parts_) + "/x.sym", "[Parts]/x.sym"},  // letter case does not matter
      {parts_ + "2/x.sym", parts_ + "2/x.sym"},         // only a whole folder name
      {"/elsewhere/x.sym", "/elsewhere/x.sym"},
  };
  for (const Case& c : cases) EXPECT_EQ(MakePartsRelativePath(c.path), c.relative) << c.path;

  // A file that is not where the path says is looked for by its name in the
  // last user part folder, then in the parts folder.
  WriteFile("Parts/lost.sym", "*\n");
  EXPECT_EQ(ResolveUserPartPath("/gone/lost.sym"), parts_ + "/lost.sym");
  ::mkdir((folder_ + "/last").c_str(), 0755);
  WriteFile("last/lost.sym", "*\n");
  Session().gLastUserPartFolder = folder_ + "/last/";
  EXPECT_EQ(ResolveUserPartPath("/gone/lost.sym"), folder_ + "/last/lost.sym");
  EXPECT_EQ(ResolveUserPartPath("[Parts]\\lost.sym"), parts_ + "/lost.sym");
  EXPECT_EQ(ResolveUserPartPath("[Parts]/sub/lost.sym"), "lost.sym");
  EXPECT_EQ(ResolveUserPartPath("[Symbols]\\default.sym"), "[Symbols]\\default.sym");
  Session().gPartsFolder[0] = '\0';
  EXPECT_EQ(MakePartsRelativePath(parts_ + "/x.sym"), parts_ + "/x.sym");
}

TEST_F(UserPartFileTest, PartSymbolComesFromTheFileAndLinksTheModel) {
  // Model text and an embedded symbol: the part file itself is the model.
  UserPart part;
  part.path = parts_ + "/MYD.qvp";
  part.partNumber = "MYD";
  part.symbolName = "D";
  part.modelName = "MYD";
  part.spiceDevice = "D";
  part.hasModelText = true;
  part.modelText = ".MODEL MYD D(IS=1E-12)\r\n";
  part.embedded = true;
  part.symbol = DefaultDiode();
  ASSERT_TRUE(WriteUserPartFile(part));
  UserPart read = Read(part.path, UserPartPaths::kResolve);
  SymbolValue symbol;
  ASSERT_TRUE(MakeUserPartSymbol(&read, symbol.get())) << Shown();
  EXPECT_EQ(read.modelName, "MYD");
  EXPECT_STREQ(symbol->value, "MYD");
  EXPECT_EQ(symbol->modelLinkKind, kLinkIncludeFile);
  EXPECT_STREQ(symbol->modelLibrary, part.path.c_str());
  EXPECT_STREQ(symbol->sourceLibraryPath, part.path.c_str());
  EXPECT_EQ(symbol->pinCount, 2);

  // Symbol named only: the default library's; a model file links as the
  // part says and the part's own text is not the model.
  UserPart named = Read(WriteFile("Parts/named.qvp", "*$SYMBOL=R\n*$MODEL=RX\n*$MODELLIB=\"/lib/r.lib\"\n"),
                        UserPartPaths::kAsWritten);
  SymbolValue r;
  ASSERT_TRUE(MakeUserPartSymbol(&named, r.get())) << Shown();
  EXPECT_STREQ(r->name, "R");
  EXPECT_STREQ(r->value, "RX");
  EXPECT_EQ(r->modelLinkKind, kLinkLibraryFile);
  EXPECT_STREQ(r->modelLibrary, "/lib/r.lib");

  // Without a model name the symbol's value names the model, and without
  // either the file's title does.
  UserPart valued = Read(WriteFile("Parts/valued.qvp", "*$SYMBOL=D\n"));
  SymbolValue d;
  ASSERT_TRUE(LoadUserPartSymbol(&valued, d.get()));
  EXPECT_EQ(valued.modelName, "D1N4148");
  UserPart titled = Read(WriteFile("Parts/TITLE PART.qvp",
                                   "*$SYMBOL=GENERIC\n*$STARTSYMBOL\n/*\n"
                                   "[GENERIC]\nR[-8,-8,8,8]\nD[\nM(-8,0);V(8,0)\n]\n"
                                   "NP[0]\n.END\n*/\n*$ENDSYMBOL\n"));
  ASSERT_TRUE(titled.embedded);
  SymbolValue generic;
  ASSERT_TRUE(LoadUserPartSymbol(&titled, generic.get())) << Shown();
  EXPECT_EQ(titled.modelName, "TITLE");
  EXPECT_STREQ(generic->value, "TITLE");

  // A symbol the library does not have is named in the message.
  UserPart unknown = Read(WriteFile("unknown.qvp", "*$SYMBOL=NOSUCH\n"));
  SymbolValue none;
  EXPECT_FALSE(LoadUserPartSymbol(&unknown, none.get()));
  EXPECT_EQ(messages_->LastText(), "Error in part file " + PathOf("unknown.qvp") + "\nCannot find symbol NOSUCH");
}

}  // namespace
