// A database model exported as a user part file is what the schematic
// editor reads: its user part reader gets the keys, the embedded symbol and
// the model text back, and Insert Part takes the file as a part.
#include "modeldb/user_part_export/model_user_part_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/text_lines.h"
#include "modeldb/browser_document.h"
#include "modeldb/model_database.h"
#include "modeldb/model_selection_file.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/insert_part_model.h"
#include "tests/modeldb/model_db_fixture.h"

namespace {

class ModelUserPartExportTest : public qvtest::ModelDbTest {
 protected:
  void SetUp() override {
    qvtest::ModelDbTest::SetUp();
    DeleteModelSelectionFile(Folder().c_str());
    doc_.databaseFolder = Folder();
    ASSERT_TRUE(doc_.OnNewDocument());
  }
  void Show(const std::string& library, const std::string& model) {
    ASSERT_EQ(doc_.OpenLibrary(FindLibraryByFileName(library), 1), 1);
    ASSERT_EQ(doc_.SelectModel(ModelPosition(model), kHintModelPicked), 1);
  }
  // Exports the shown model to a file of the proposed name in out_.
  bool Export() {
    return ExportModelAsUserPart(doc_, [this](const std::string& proposed) {
      proposed_ = proposed;
      return out_ / proposed;
    });
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(out_.path())) names.push_back(e.path().filename());
    return names;
  }

  ScopedSchematicState schematic_;
  SpiceLibDoc doc_;
  qvtest::TempFolder out_;
  std::string proposed_;
};

TEST_F(ModelUserPartExportTest, ExportedModelReadsBackWithSymbolAndModelText) {
  Show("DIODES", "D4P");
  doc_.modified = true;
  ASSERT_TRUE(Export());
  EXPECT_EQ(proposed_, "D4P.MDB.QVP");
  EXPECT_FALSE(doc_.modified);
  EXPECT_EQ(messages_->LastText(), "Model D4P successfully saved to user part file:\n" + (out_ / "D4P.MDB.QVP"));

  const std::vector<std::string> lines = qv::SplitLines(out_.Read("D4P.MDB.QVP"));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("* Quorvane Schematic Editor ", 0), 0u);
  // The part number is the model name, not the database's part number.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 8),
            (std::vector<std::string>{"*$VERSION=1", "*$PARTNO=D4P", "*$SYMBOL=D", "*$MODEL=D4P",
                                      "*$DESCR=Switching diode", "*$SPICEDEV=D", "*$DEVICETYPE=Diode"}));

  UserPart part;
  ASSERT_TRUE(ReadUserPartFile(out_ / "D4P.MDB.QVP", UserPartPaths::kAsWritten, &part));
  EXPECT_EQ(part.partNumber, "D4P");
  EXPECT_EQ(part.modelName, "D4P");
  EXPECT_EQ(part.symbolName, "D");
  EXPECT_EQ(part.spiceDevice, "D");
  EXPECT_TRUE(part.symbolFile.empty());
  EXPECT_TRUE(part.modelFile.empty());
  ASSERT_TRUE(part.embedded);
  EXPECT_STREQ(part.symbol->name, "D");
  EXPECT_STREQ(part.symbol->value, "D4P");
  EXPECT_EQ(part.symbol->pinCount, 2);
  ASSERT_TRUE(part.hasModelText);
  EXPECT_NE(part.modelText.find(".MODEL D4P D (\r\n+   IS=2.52E-09 RS=0.568 N=1.752 BV=100 )\r\n"), std::string::npos);
  EXPECT_NE(part.modelText.find("*PART NUMBER: PN-4148\r\n"), std::string::npos);
}

TEST_F(ModelUserPartExportTest, InsertPartTakesTheExportedFile) {
  Show("TRANS", "QSMALL");
  ASSERT_TRUE(Export());
  InsertPartModel insert{InsertPartSources{}};
  ASSERT_TRUE(insert.TakeUserPartFile(out_ / proposed_));
  EXPECT_EQ(insert.Choice().name, "QSMALL");
  EXPECT_EQ(insert.Choice().symbolName, "QNPN");
  EXPECT_EQ(insert.Choice().modelLink, out_ / proposed_);
  ASSERT_NE(insert.PreviewSymbol(), nullptr);
  EXPECT_EQ(insert.PreviewSymbol()->pinCount, 3);
}

TEST_F(ModelUserPartExportTest, ModelsThatCannotBeExportedWriteNothing) {
  // Before any model, a protected model, a model whose symbol the library
  // lacks, a cancelled file question, a file that cannot be written.
  EXPECT_FALSE(Export());
  EXPECT_EQ(messages_->LastText(), "No model selected");
  Show("MACROS", "PAMP");
  EXPECT_FALSE(Export());
  EXPECT_EQ(messages_->LastText(), "The model cannot be exported");
  EXPECT_TRUE(proposed_.empty());

  Show("DIODES", "D4P");
  doc_.exportModel.symbolName = "NOSUCH";
  messages_->Clear();
  EXPECT_FALSE(Export());
  ASSERT_EQ(messages_->Shown().size(), 2u);
  EXPECT_EQ(messages_->Shown()[0].text, "Cannot find symbol NOSUCH for model D4P");
  EXPECT_EQ(messages_->Shown()[1].text, "Cannot get schematic symbol NOSUCH for selected model");

  Show("DIODES", "D5P");
  EXPECT_FALSE(ExportModelAsUserPart(doc_, [](const std::string&) { return std::string(); }));
  out_.Write("plain", "x");
  EXPECT_FALSE(ExportModelAsUserPart(doc_, [this](const std::string&) { return out_ / "plain/D5P.MDB.QVP"; }));
  EXPECT_EQ(Files(), (std::vector<std::string>{"plain"}));
}

TEST_F(ModelUserPartExportTest, ExportReplacesAnOlderFileWhole) {
  Show("DIODES", "D5P");
  out_.Write("D5P.MDB.QVP", std::string(100000, 'x'));
  ASSERT_TRUE(Export());
  const std::string text = out_.Read("D5P.MDB.QVP");
  EXPECT_EQ(text.find('x' + std::string(10, 'x')), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 16), "*$ENDNETLIST\r\n\r\n");
  // The database folder gained no index file for its symbol library.
  EXPECT_FALSE(std::filesystem::exists(Folder() + "TESTDB.IDX"));
}

TEST(ProposedUserPartNameTest, ModelNameMadeSafe) {
  EXPECT_EQ(ProposedUserPartName("D1N4148"), "D1N4148.MDB.QVP");
  EXPECT_EQ(ProposedUserPartName("../x"), "_.._x.MDB.QVP");
}

}  // namespace
