/*
 * Runs subcircuit commands against dialogs scripted in advance. Each expectation is queued before
 * the command that opens its dialog, because the command plays it before returning. TearDown
 * reports steps left unplayed, then puts the earlier symbol updater back before the base fixture
 * is torn down.
 */
#include "tests/schematic/shell/subckt_fixture.h"

#include <cstdio>
#include <filesystem>

#include "schematic/model/schematic_state.h"
#include "schematic/shell/subckt_dialogs.h"
#include "schematic/shell/subckt_symbol_dialogs.h"

void SubcktFixture::SetUp() {
  CompileFixture::SetUp();
  previousUpdater_ = SetSubcktSymbolUpdater([] { UpdateSubcktSymbolOnClose(nullptr); });
  // The box symbols come with the model database (the delivered one here),
  // not from the program folder.
  const std::string program = Folder() + "/program/";
  std::filesystem::create_directories(program);
  // Cut to the buffer's size and still terminated if the path is too long.
  std::snprintf(Session().gProgramFolder, sizeof Session().gProgramFolder, "%s", program.c_str());
}

void SubcktFixture::TearDown() {
  // EXPECT rather than ASSERT, so the restoring below still runs after a failure.
  EXPECT_TRUE(dialogs_.AllPlayed()) << "a dialog the test expected never opened";
  SetSubcktSymbolUpdater(std::move(previousUpdater_));
  CompileFixture::TearDown();
}

SubcktRecord* SubcktFixture::NewBlock(const char* name) {
  dialogs_.Expect("New Subcircuit Options", [name](FakeSetupForm& f) {
    f.Type(101, name);
    return OkResult(f);
  });
  NewSubcktCommand(nullptr);
  // The command itself returns no block here; the new one is read back as the document's current
  // circuit.
  return Doc().gCurrentCircuit;
}

void SubcktFixture::ExpectSymbolDialog(const char* blockName) {
  dialogs_.Expect(std::string("SUBCIRCUIT ") + blockName + " SYMBOL", OkResult);
}

void SubcktFixture::Answer(std::initializer_list<qv::BoxAnswer> answers) {
  for (qv::BoxAnswer a : answers) messages_->QueueAnswer(a);
}

PartRecord* SubcktFixture::Pin(const char* symbol, const char* reference, const char* name, int x, int y) {
  return Place(symbol, reference, name, x, y);
}
