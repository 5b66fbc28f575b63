// The editor's model utilities: a definition found in a vendor's library
// file and opened from a temporary file of its own, and the encryption
// command with the editor's notice.
#include "texteditor/model_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text_lines.h"
#include "tests/common/model_cipher_decryptor.h"
#include "tests/texteditor/editor_fixture.h"
#include "texteditor/model_encryption.h"

namespace {

using namespace qv::texteditor;

// The path is compiled in. Two tests read the file in place; the encryption test works on a copy,
// because the command writes its result beside the input.
const std::string kVendorLib = std::string(QV_TEST_DATA_DIR) + "/common/models/vendor_discretes.lib";

class ModelSearch : public qvtest::EditorFixture {
 protected:
  std::string Library(const std::string& text) { return temp_.Write("parts.lib", text); }
};

TEST_F(ModelSearch, DefinitionsComeWithTheirCommentsAndContinuations) {
  struct Case {
    const char* name;
    int type;
    std::string expected;
  } cases[] = {
      // The file's heading comments stand right before the first model; the
      // comment line after a model is written with it.
      {"D1N4148A", kSearchEither,
       "* Acmetronic Semiconductor - discrete device SPICE models\n* Library revision C, 2024\n"
       "* These models are provided \"as is\" for simulation only.\n*\n*$\n"
       "  .model d1n4148a d(is=2.52n rs=0.568 n=1.752 cjo=4p m=0.4 tt=20n\n  + bv=100 ibv=100u)\n*$\n"},
      // The blank line ends the model; the comments before it count again.
      {"q2n3904a", kSearchDevice,
       "*$\n  .model q2n3904a npn(is=6.734f xti=3 eg=1.11 vaf=74.03 bf=416.4\n"
       "  + ne=1.259 ise=6.734f ikf=66.78m xtb=1.5 br=.7371 nc=2\n"
       "  + isc=0 ikr=0 rc=1 cjc=3.638p mjc=.3085 vjc=.75 fc=.5\n"
       "  + cje=4.493p mje=.2593 vje=.75 tr=239.5n tf=301.2p itf=.4\n  + vtf=4 xtf=2 rb=10)\n"},
      {"aop101", kSearchSubcircuit,
       "*$\n* Op-amp macro model: pins in+ in- v+ v- out\n  .subckt aop101 inp inn\n  + vcc vee out\n"
       "  + params: gain=200k\n  rin inp inn 2meg\n  e1 n1 0 inp inn {gain}\n  r1 n1 n2 1k\n  c1 n2 0 8u\n"
       "  eout n3 0 n2 0 1\n  rout n3 out 50\n  icc vcc vee 1.5m\n  .ends aop101\n"},
  };
  for (const Case& c : cases) {
    // The search ignores case: "D1N4148A" must find the statement `.model d1n4148a`, and the text
    // comes back in the library's own spelling.
    const ExtractedModel m = ExtractLibraryModel(kVendorLib, c.name, c.type);
    EXPECT_TRUE(m.found) << c.name;
    EXPECT_EQ(m.text, c.expected) << c.name;
  }
  EXPECT_TRUE(messages_->Shown().empty());
}

TEST_F(ModelSearch, TypesNestingAndTheCommentBuffer) {
  std::string twentyComments;
  // Twenty-two comments go in front of `last`. The buffer is emptied when the twentieth arrives,
  // so c1 to c20 are lost and c21 and c22 remain in the extract.
  for (int i = 1; i <= 22; ++i) twentyComments += "* c" + std::to_string(i) + "\n";
  // AMP is both a device and a subcircuit, and the device stands first, which is why the
  // kSearchEither case gets the device. INNER is nested in the subcircuit with its own `.ENDS`: an
  // extract that stopped at the first `.ENDS` would lose R2 and the closing line.
  const std::string lib = Library(
      "* device comment\n.MODEL AMP D(IS=1F)\n\n"
      "* block comment\n.SUBCKT AMP 1 2\n.SUBCKT INNER A B\nR1 A B 1\n.ENDS INNER\nR2 1 2 1\n.ENDS\n" +
      twentyComments + ".model last d\n");
  struct Case {
    const char* name;
    int type;
    bool found;
    std::string expected;
  } cases[] = {
      {"amp", kSearchEither, true, "* device comment\n.MODEL AMP D(IS=1F)\n"},
      {"amp", kSearchDevice, true, "* device comment\n.MODEL AMP D(IS=1F)\n"},
      {"amp", kSearchSubcircuit, true,
       "* block comment\n.SUBCKT AMP 1 2\n.SUBCKT INNER A B\nR1 A B 1\n.ENDS INNER\nR2 1 2 1\n.ENDS\n"},
      {"inner", kSearchDevice, false, ""},
      // Emptied at the twentieth comment: the extract starts after it.
      {"last", kSearchEither, true, "* c21\n* c22\n.model last d\n"},
      {"none", kSearchEither, false, ""},
  };
  for (const Case& c : cases) {
    messages_->Clear();
    const ExtractedModel m = ExtractLibraryModel(lib, c.name, c.type);
    EXPECT_EQ(m.found, c.found) << c.name << " " << c.type;
    EXPECT_EQ(m.text, c.expected) << c.name << " " << c.type;
    if (!c.found) {
      EXPECT_EQ(messages_->LastText(), std::string("Model ") + c.name + " not found");
    }
  }
  // A library that cannot be opened also comes back as not found; the message box tells the two
  // apart.
  EXPECT_FALSE(ExtractLibraryModel(temp_ / "missing.lib", "x", kSearchEither).found);
  EXPECT_EQ(messages_->LastText(), "Cannot open library file " + temp_ / "missing.lib");
}

// A vendor's one-line .MODEL statement of several hundred characters, and
// a comment line as long before it, come out whole with their closing
// bracket.
TEST_F(ModelSearch, LongLinesAreCopiedWhole) {
  std::string model = ".MODEL LONGD D(IS=2.52N";
  // The loop adds parameters until the statement has 600 characters or more. It starts at 23; P1
  // to P9 add 9 each, making 104, and from P10 on 11 each, so P54 gives 599 and P55 ends it at
  // 610. With the bracket the line has 611.
  for (int p = 1; model.size() < 600; ++p) model += " P" + std::to_string(p) + "=" + std::to_string(p) + ".125";
  model += ")";
  const std::string comment = "* " + std::string(300, 'c');
  // The blank line after the continuation ends the model, so `.MODEL OTHER` must stay out of the
  // extract.
  const std::string lib = Library(comment + "\n" + model + "\n+ BV=100\n\n.MODEL OTHER D\n");
  const ExtractedModel m = ExtractLibraryModel(lib, "longd", kSearchEither);
  ASSERT_TRUE(m.found);
  EXPECT_EQ(m.text, comment + "\n" + model + "\n+ BV=100\n");
}

TEST_F(ModelSearch, ExtractIsOpenedFromItsOwnTemporaryFolderAndRemoved) {
  // The file name is made from the model's name: the six characters of "../../" turn into six
  // underscores, trailing blanks go, an inner blank becomes an underscore, and an empty name
  // becomes MODEL.
  const std::pair<const char*, const char*> names[] = {
      {"1N4148", "1N4148.MOD"}, {"../../x", "______x.MOD"}, {"A B  ", "A_B.MOD"}, {"", "MODEL.MOD"}};
  for (const auto& [in, out] : names) EXPECT_EQ(ExtractFileName(in), out) << in;

  struct Host : EditorHost {
    bool OpenDocument(const std::string& path) override {
      opened = path;
      // The text has to be read here, during the call, because the extract and its folder are gone
      // once OpenExtractedModel returns.
      qv::ReadFileText(path, text);
      return true;
    }
    bool SaveDocumentIfModified(const std::string&) override { return true; }
    std::string opened, text;
  } host;
  // A file of the user with the extract's name stays as it is.
  const std::string userFile = temp_.Write("1N4148.MOD", "user's own\n");
  ASSERT_TRUE(OpenExtractedModel(host, "1N4148", ".model 1n4148 d\n"));
  EXPECT_EQ(host.text, ".model 1n4148 d\n");
  EXPECT_EQ(std::filesystem::path(host.opened).filename(), "1N4148.MOD");
  EXPECT_FALSE(std::filesystem::exists(host.opened));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(host.opened).parent_path()));
  EXPECT_EQ(temp_.Read("1N4148.MOD"), "user's own\n");

  // SearchAndOpenModel is given no name or path; it searches with what SearchState holds, so the
  // three fields are set first.
  SearchState().libraryPath = kVendorLib;
  SearchState().modelName = "bzx84c5v1a";
  SearchState().modelType = kSearchDevice;
  ASSERT_TRUE(SearchAndOpenModel(host));
  // Comment lines after the model are copied up to the next statement, so the op-amp heading is in
  // this extract as well as in aop101's.
  EXPECT_EQ(
      host.text,
      "* A line with trailing blanks, and an empty line above it.\n"
      "  .model bzx84c5v1a d(is=5f rs=3 bv=5.1 ibv=5m n=1.2)\n*$\n* Op-amp macro model: pins in+ in- v+ v- out\n");
}

TEST_F(ModelSearch, EncryptionUsesTheSharedCipherWithTheEditorsNotice) {
  struct Dialogs : qv::ModelEncryptionDialogs {
    // Passing the notice to the editor's own function makes it appear among the recorded messages;
    // the two file choosers answer without a window.
    bool AskNotice(const std::string& text) override { return AskEncryptionNotice(text); }
    std::string ChooseModelFile(const std::string&) override { return input; }
    std::string ChooseEncryptedFile(const std::string& proposed) override { return proposed; }
    std::string input;
  } dialogs;
  dialogs.input = temp_.Write("vendor.lib", [] {
    std::string t;
    qv::ReadFileText(kVendorLib, t);
    return t;
  }());
  messages_->QueueAnswer(qv::BoxAnswer::Yes);
  ASSERT_EQ(EncryptModelCommand(dialogs), 1) << messages_->LastText();
  const qv::BoxRequest& notice = messages_->Shown().front();
  EXPECT_EQ(notice.caption, "Quorvane Editor");
  EXPECT_EQ(notice.icon, qv::BoxIcon::Information);
  EXPECT_EQ(notice.text, qv::kModelEncryptionNotice) << "the whole notice, not cut to the editor's buffer";
  EXPECT_EQ(messages_->LastText(), "Encrypted model [29 lines] written to:\n" + temp_ / "vendor.qv.lib");
  std::string key, encrypted;
  ASSERT_TRUE(qv::ReadFileText(qv::ModelKeyFilePath(), key));
  ASSERT_TRUE(qv::ReadFileText(temp_ / "vendor.qv.lib", encrypted));
  const qvtest::DecryptedModel d = qvtest::DecryptModelText(encrypted, key);
  ASSERT_TRUE(d.ok) << d.error;
  ASSERT_EQ(d.lines.size(), 29u);
  EXPECT_EQ(d.lines[5], "  .model d1n4148a d(is=2.52n rs=0.568 n=1.752 cjo=4p m=0.4 tt=20n");
}

}  // namespace
