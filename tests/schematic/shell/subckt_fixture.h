// Subcircuit blocks under test: the compile fixture's schematic with the
// set-up forms played from a script, the symbol update of Close installed as
// the program installs it, and a program folder of its own (the box symbols
// come from the delivered model database).
#pragma once

#include <initializer_list>
#include <string>

#include "common/message_box.h"
#include "schematic/model/subckt_view.h"
#include "tests/schematic/shell/setup_form_fixture.h"
#include "tests/schematic/simulation/compile_fixture.h"

class SubcktFixture : public CompileFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Subcircuit > New with the name typed into the options; the new block is
  // current and open.
  SubcktRecord* NewBlock(const char* name);
  // The symbol dialog of Close (or of a symbol command) ended with OK as it
  // opened.
  void ExpectSymbolDialog(const char* blockName);
  // Answers for the next message boxes, in order (every box takes one).
  void Answer(std::initializer_list<qv::BoxAnswer> answers);
  // An I/O pin part of the current circuit: "PINL" (input) or "PINR"
  // (output) with its value as the pin's name.
  PartRecord* Pin(const char* symbol, const char* reference, const char* name, int x, int y);

  ScriptedSetupDialogs dialogs_;

 private:
  SubcktSymbolUpdater previousUpdater_;
};
