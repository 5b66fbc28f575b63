/*
 * Encrypts model files, turns them back into lines with a decryptor from the tests and compares
 * these with what went in; the rest checks refusals, failures and their messages. The fixture
 * writes key data to a temporary folder and keeps the same bytes for the decryptor. Init opens the
 * key data, CheckEncryptable looks at the input, and Encrypt writes the output and closes the key
 * data whether it succeeds or not, so Ready comes before a new attempt. The last tests cover file
 * names, the key file setting and the command that runs the whole sequence.
 */
#include "common/model_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/model_encryption_command.h"
#include "common/text_lines.h"
#include "tests/common/model_cipher_decryptor.h"
#include "tests/common/temp_folder.h"

namespace {

using qv::BoxAnswer;
using qv::ModelCipher;
using qv::ScopedScriptedMessages;

const std::string kVendorLib = std::string(QV_TEST_DATA_DIR) + "/common/models/vendor_discretes.lib";

std::string FileText(const std::string& path) {
  std::string text;
  qv::ReadFileText(path, text);
  return text;
}

std::vector<std::string> Texts(const qv::ScriptedMessageUi& ui) {
  std::vector<std::string> texts;
  for (const qv::BoxRequest& r : ui.Shown()) texts.push_back(r.text);
  return texts;
}

// A key data file in a test folder, and a cipher made ready on it.
class ModelCipherTest : public ::testing::Test {
 protected:
  // Fixed numbers for the key data and the cipher's seed keep a run repeatable. The seed is set
  // here once and not by Ready, so several encryptions in one test go on with the same sequence.
  void SetUp() override {
    keyData_ = qv::MakeModelKeyData(1234567);
    keyPath_ = folder_.Write(qv::kModelKeyFileName, keyData_);
    cipher_.SeedForTest(42);
  }
  // Init gives 0 on success and an error code otherwise. Call this before each encryption, also
  // after a refused check, since both close the key data.
  bool Ready() { return cipher_.Init(keyPath_, true) == 0; }

  // Declared first and so destroyed last: the folder is still there while the cipher on its key
  // file goes away.
  qvtest::TempFolder folder_;
  std::string keyData_;
  std::string keyPath_;
  ModelCipher cipher_;
  ScopedScriptedMessages ui_;
};

TEST_F(ModelCipherTest, VendorModelFileRoundTripsThroughTheEnginesReading) {
  ASSERT_TRUE(Ready());
  ASSERT_EQ(cipher_.CheckEncryptable(kVendorLib), 1);
  const std::string out = folder_ / "vendor.qv.lib";
  ASSERT_EQ(cipher_.Encrypt(kVendorLib, out), 1);
  EXPECT_FALSE(cipher_.ready()) << "the key data is closed after every encryption";
  EXPECT_EQ(ui_->LastText(), "Encrypted model [29 lines] written to:\n" + out);
  EXPECT_EQ(ui_->Shown().back().caption, "Encrypt Model");

  const std::string encrypted = FileText(out);
  const qvtest::DecryptedModel d = qvtest::DecryptModelText(encrypted, keyData_);
  ASSERT_TRUE(d.ok) << d.error;
  std::vector<std::string> expected;
  for (std::string line : qv::SplitLines(FileText(kVendorLib))) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    expected.push_back(line);
  }
  EXPECT_EQ(d.lines, expected);
  EXPECT_EQ(encrypted.find("d1n4148a"), std::string::npos) << "no plain text shows";

  // The file's frame, and the stream's lines: the first carries the four
  // extra header digits, no pair is split, each breaks at 128 digits.
  const std::vector<std::string> lines = qv::SplitLines(encrypted);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "* Quorvane encrypted model file");
  EXPECT_EQ(lines[1], ".ENCRYPTED");
  EXPECT_EQ(lines[lines.size() - 2], ".ENDENCRYPTED");
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[2].substr(0, 12),
            "0064"
            "51564B31");
  EXPECT_EQ(lines[2].size(), 132u);
  // Runs up to the last stream line, leaving out .ENDENCRYPTED and the empty line behind it. Even
  // and between 128 and 130 means 128 or 130: a line may run over by one pair but not by a single
  // digit.
  for (std::size_t i = 3; i + 2 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size() % 2, 0u) << i;
    EXPECT_GE(lines[i].size(), 128u) << i;
    EXPECT_LE(lines[i].size(), 130u) << i;
  }
  EXPECT_NE(lines[lines.size() - 3].find("ZX"), std::string::npos);
}

// A line longer than a record holds is written as several records (the
// engine reads each as a line), each without its trailing blanks; the line
// count the message gives counts records.
TEST_F(ModelCipherTest, LongLinesBecomeSeveralRecords) {
  const std::string first = ".model d1 d(is=1f " + std::string(237, 'x');  // 255 characters
  // Here the first 255 characters end in five blanks, which the record loses: 250 letters are
  // left, and the text after the cut starts the next record.
  const std::string blanks = std::string(250, 'y') + "     ";
  // The line of 258 characters that ends in three blanks must give one record: its blanks may not
  // spill over into a second, empty one. 600 characters give 255, 255 and 90.
  struct Case {
    std::string line;
    std::vector<std::string> records;
  } cases[] = {
      {first + std::string(45, 'z'), {first, std::string(45, 'z')}},
      {first, {first}},
      {first + "   ", {first}},
      {blanks + "tail", {std::string(250, 'y'), "tail"}},
      {std::string(600, 'w'), {std::string(255, 'w'), std::string(255, 'w'), std::string(90, 'w')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    // The second newline adds an empty line, which has to come back as an empty record; the
    // newline that ends the line before it adds none. The 600-character line therefore reports 3 +
    // 1 = 4 lines.
    const std::string in = folder_.Write("long.lib", c.line + "\n\n");
    const std::string out = folder_ / "long.mod";
    ASSERT_TRUE(Ready());
    ASSERT_EQ(cipher_.Encrypt(in, out), 1);
    std::vector<std::string> expected = c.records;
    expected.push_back("");
    EXPECT_EQ(ui_->LastText(), "Encrypted model [" + std::to_string(expected.size()) + " lines] written to:\n" + out);
    const qvtest::DecryptedModel d = qvtest::DecryptModelText(FileText(out), keyData_);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.lines, expected);
  }
}

TEST_F(ModelCipherTest, KeyStartPositionsDifferAndStayInTheReadersRange) {
  const std::string in = folder_.Write("m.lib", ".model d1 d(is=1f)\n");
  std::vector<std::uint32_t> starts;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Ready());
    const std::string out = folder_ / ("m" + std::to_string(i) + ".mod");
    ASSERT_EQ(cipher_.Encrypt(in, out), 1);
    const qvtest::DecryptedModel d = qvtest::DecryptModelText(FileText(out), keyData_);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.lines, std::vector<std::string>{".model d1 d(is=1f)"});
    starts.push_back(d.keyStart);
  }
  // Two equal starts out of three are allowed, as chance may bring them about; three equal ones
  // would mean the position does not change between encryptions, for instance because Init sets
  // the sequence back.
  EXPECT_FALSE(starts[0] == starts[1] && starts[1] == starts[2]);
}

TEST_F(ModelCipherTest, KeyDataChecksNameTheirCode) {
  struct Case {
    const char* what;
    std::size_t size;
    std::size_t spoilAt;  // a byte of a marker word changed; npos none
    int code;
  } cases[] = {
      {"short file", qv::kModelKeyFileSize - 1, std::string::npos, 102},
      {"first marker", qv::kModelKeyFileSize, 0, 105},
      {"middle marker", qv::kModelKeyFileSize, qv::kModelKeyMiddleMarker + 2, 107},
      {"last marker", qv::kModelKeyFileSize, qv::kModelKeyFileSize - 1, 109},
  };
  for (const Case& c : cases) {
    std::string data = keyData_.substr(0, c.size);
    // An XOR with 0x55 is sure to change the byte whatever its value, so the marker word cannot
    // match by luck. The short file is cut by substr instead and has no spoiled byte.
    if (c.spoilAt != std::string::npos) data[c.spoilAt] = static_cast<char>(data[c.spoilAt] ^ 0x55);
    const std::string path = folder_.Write(std::string("key-") + c.what, data);
    ui_->Clear();
    EXPECT_EQ(cipher_.Init(path, false), c.code) << c.what;
    EXPECT_FALSE(cipher_.ready());
    EXPECT_EQ(ui_->LastText(), "ERROR: encrypt/decrypt function intialization error code=" + std::to_string(c.code) +
                                   "\nContact Morvek Development support")
        << c.what << ": shown even without messages";
  }
  EXPECT_EQ(cipher_.Init(folder_ / "missing.dat", true), 101);
  EXPECT_EQ(cipher_.Init(keyPath_, true), 0);
}

TEST_F(ModelCipherTest, EncryptedAndForeignFilesAreRefused) {
  struct Case {
    const char* line;
    std::vector<std::string> messages;
  } cases[] = {
      {"$CDNENCSTART", {"This file contains PSpice encrypted models", "This model file cannot be encrypted"}},
      {"<Binary File>", {"This is an encrypted binary model file", "This model file cannot be encrypted"}},
      {"* LTspice Encrypted File", {"This is a LTspice encrypted model file", "This model file cannot be encrypted"}},
      {".prot FREELIB", {"This file contains HSPICE encrypted models", "This model file cannot be encrypted"}},
      // Ours, found before anything else is looked at.
      {"   .ENCRYPTED", {"This model file is already encrypted"}},
  };
  for (const Case& c : cases) {
    // The marker comes second, after a real model line, so the check has to read past the first
    // line and cannot refuse the file for having no models.
    const std::string path = folder_.Write("foreign.lib", ".model d1 d\n" + std::string(c.line) + "\n+ 0A3F\n");
    ASSERT_TRUE(Ready());
    ui_->Clear();
    EXPECT_EQ(cipher_.CheckEncryptable(path), 0) << c.line;
    EXPECT_EQ(Texts(ui_.ui()), c.messages) << c.line;
    EXPECT_FALSE(cipher_.ready()) << c.line;
  }
  // A file this module wrote is refused as well.
  ASSERT_TRUE(Ready());
  const std::string ours = folder_ / "ours.qv.lib";
  ASSERT_EQ(cipher_.Encrypt(kVendorLib, ours), 1);
  ASSERT_TRUE(Ready());
  EXPECT_EQ(cipher_.CheckEncryptable(ours), 0);
  EXPECT_EQ(qv::DetectForeignEncryption("* LTspice Encrypted File ", false), 0) << "the whole line is compared";
}

TEST_F(ModelCipherTest, FileWithoutModelsNeedsAYes) {
  const std::string path = folder_.Write("notes.txt", "R1 1 2 1k\n");
  for (BoxAnswer answer : {BoxAnswer::No, BoxAnswer::Yes}) {
    ASSERT_TRUE(Ready());
    ui_->QueueAnswer(answer);
    EXPECT_EQ(cipher_.CheckEncryptable(path), answer == BoxAnswer::Yes ? 1 : 0);
    EXPECT_EQ(ui_->LastText(), "This file does not contain any SPICE models.\n\nDo you want to continue?");
  }
  ASSERT_EQ(cipher_.Init(keyPath_, false), 0);
  EXPECT_EQ(cipher_.CheckEncryptable(path), 0) << "without messages nobody can say Yes";
}

// Every failure leaves nothing at the output path, and an old file there as
// it was.
TEST_F(ModelCipherTest, FailedEncryptionLeavesNoOutput) {
  // Grows past the key file's size by at least 1000 bytes, so the key data runs out wherever in it
  // the encryption starts. The added lines have 2 + 200 = 202 characters, below the 255 of a
  // record, so none is split.
  std::string overKey = ".model d1 d\n";
  while (overKey.size() < qv::kModelKeyFileSize + 1000) overKey += "* " + std::string(200, 'k') + "\n";
  std::string tooManyLines = ".model d1 d\n";
  // One model line and kModelCipherMaxLines empty ones: a single line over the limit. Taking one
  // newline off below lands on the limit exactly, so the two checks pin the boundary from both
  // sides.
  tooManyLines.append(qv::kModelCipherMaxLines, '\n');
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"key data runs out", overKey, "The model file is too long for the encryption key data"},
      {"too many lines", tooManyLines, "Model file size exceeds encrypt function limit"},
  };
  for (const Case& c : cases) {
    const std::string in = folder_.Write("in.lib", c.text);
    const std::string fresh = folder_ / "fresh.mod";
    const std::string old = folder_.Write("old.mod", "old contents\n");
    // One path does not exist yet and the other holds an older file. Both must come out of a
    // failure unchanged, so the old file may not be overwritten while the encryption can still
    // fail.
    for (const std::string& out : {fresh, old}) {
      ASSERT_TRUE(Ready());
      ui_->Clear();
      EXPECT_EQ(cipher_.Encrypt(in, out), 0) << c.what;
      const std::vector<std::string> texts = Texts(ui_.ui());
      ASSERT_EQ(texts.size(), 2u) << c.what;
      EXPECT_EQ(texts[0].substr(0, c.message.size()), c.message) << c.what;
      EXPECT_EQ(texts[1], "Encrypt model file failed");
      EXPECT_FALSE(cipher_.ready());
    }
    EXPECT_FALSE(std::filesystem::exists(fresh)) << c.what;
    EXPECT_EQ(FileText(old), "old contents\n") << c.what;
  }
  // 63999 lines are still fine.
  tooManyLines.pop_back();
  const std::string in = folder_.Write("in.lib", tooManyLines);
  ASSERT_TRUE(Ready());
  EXPECT_EQ(cipher_.Encrypt(in, folder_ / "most.mod"), 1);
}

TEST_F(ModelCipherTest, OutputOverTheInputIsRefused) {
  const std::string in = folder_.Write("parts.lib", ".model d1 d\n");
  // The folder must exist for the second path to resolve: sub/../parts.lib names the input in
  // another spelling, so comparing the two strings would miss it.
  ASSERT_TRUE(std::filesystem::create_directory(folder_ / "sub"));
  for (const std::string& out : {in, folder_ / "sub/../parts.lib"}) {
    ASSERT_TRUE(Ready());
    ui_->Clear();
    EXPECT_EQ(cipher_.Encrypt(in, out), 0);
    EXPECT_EQ(Texts(ui_.ui()).front(), "The encrypted model cannot be written over the model file itself:\n" + out);
    EXPECT_EQ(FileText(in), ".model d1 d\n");
  }
  ui_->Clear();
  // The refusal above closed the key data and Ready is not called again, so Encrypt stops with
  // code 201.
  EXPECT_EQ(cipher_.Encrypt(in, folder_ / "x.mod"), 0) << "the key data was closed";
  EXPECT_EQ(ui_->LastText(), "ERROR: encrypt model error code=201\nContact Morvek Development support");
}

TEST(ModelCipherFiles, ProposedOutputNames) {
  // A .lib or .mod name keeps its extension behind an added .qv; the other extensions here become
  // .mod; a name without one gets .qv.lib. The dot in the folder name /a.lib must not be taken for
  // an extension.
  const std::pair<const char*, const char*> cases[] = {
      {"/m/models.lib", "/m/models.qv.lib"}, {"/m/parts.mod", "/m/parts.qv.mod"},     {"/m/opamp.sub", "/m/opamp.mod"},
      {"/m/model.txt", "/m/model.mod"},      {"/a.lib/noext", "/a.lib/noext.qv.lib"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(qv::ProposedEncryptedModelPath(in), out) << in;
}

TEST(ModelCipherFiles, KeyFileIsTheDeliveredOneUnlessASettingNamesAnother) {
  qvtest::TempFolder folder;
  const std::string ini = folder.Write("QUORVANE.INI", "[Quorvane]\n");
  const std::string delivered = qv::ModelKeyFilePath(ini);
  EXPECT_EQ(FileText(delivered), qv::MakeModelKeyData(qv::kDeliveredModelKeySeed));
  ScopedScriptedMessages ui;
  ModelCipher cipher;
  EXPECT_EQ(cipher.Init(delivered, true), 0);
  // The setting is read at the time of the call, and the path is handed back as written although
  // the test makes no such file.
  folder.Write("QUORVANE.INI", "[Quorvane]\nModelKeyFile=/opt/keys/other.dat\n");
  EXPECT_EQ(qv::ModelKeyFilePath(ini), "/opt/keys/other.dat");
}

// The command's dialogs, answered from the test.
struct FakeEncryptionDialogs : qv::ModelEncryptionDialogs {
  bool AskNotice(const std::string& text) override {
    notices.push_back(text);
    return noticeAnswer;
  }
  std::string ChooseModelFile(const std::string& last) override {
    lastSeen = last;
    return input;
  }
  std::string ChooseEncryptedFile(const std::string& proposed) override {
    proposals.push_back(proposed);
    return output;
  }
  bool noticeAnswer = false;
  std::string input, output, lastSeen;
  std::vector<std::string> notices, proposals;
};

TEST_F(ModelCipherTest, CommandShowsTheNoticeOnceAndRefusesTheInputAsOutput) {
  qv::ModelEncryptionState state;
  FakeEncryptionDialogs dialogs;
  dialogs.input = folder_.Write("parts.lib", ".model d1 d\n");
  EXPECT_EQ(qv::RunModelEncryption(state, dialogs, keyPath_), 0);
  ASSERT_EQ(dialogs.notices.size(), 1u);
  EXPECT_NE(dialogs.notices[0].find("obfuscation, not a security measure"), std::string::npos);
  EXPECT_TRUE(dialogs.proposals.empty()) << "No ends the command";

  dialogs.output = dialogs.input;
  // The answer is still No, but the notice is not asked again, so the run goes on to the file
  // dialogs.
  EXPECT_EQ(qv::RunModelEncryption(state, dialogs, keyPath_), 0);
  EXPECT_EQ(dialogs.notices.size(), 1u) << "shown once per program run whatever the answer";
  EXPECT_EQ(dialogs.proposals, std::vector<std::string>{folder_ / "parts.qv.lib"});
  EXPECT_EQ(ui_->LastText(), "The encrypted model cannot be written over the model file itself:\n" + dialogs.input);
  EXPECT_EQ(FileText(dialogs.input), ".model d1 d\n");

  dialogs.output = folder_ / "parts.qv.lib";
  // The command opens the key data itself from the path it is given; the fixture's cipher_ takes
  // no part.
  EXPECT_EQ(qv::RunModelEncryption(state, dialogs, keyPath_), 1);
  EXPECT_EQ(dialogs.lastSeen, dialogs.input) << "the last model file is offered again";
  const qvtest::DecryptedModel d = qvtest::DecryptModelText(FileText(dialogs.output), keyData_);
  EXPECT_EQ(d.lines, std::vector<std::string>{".model d1 d"});
}

}  // namespace
