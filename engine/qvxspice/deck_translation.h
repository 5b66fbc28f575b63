// The netlist as ngspice can run it.
//
// The suite's netlists carry what ngspice cannot read: "#" post-processor
// directives (the viewer runs them from the listing), ".PROBE" in the
// suite's sense, database model lines and analyses of the suite's own
// engine. The translation keeps the netlist line for line (a line ngspice
// must not see becomes a comment, a changed statement keeps its first line),
// so ngspice's "line N" still points into the user's netlist. Included files
// that need the same treatment are written as rewritten copies into the
// run's work folder and included from there; so is a statement that becomes
// several for ngspice. The netlist's .END and what follows it leave the
// deck: the run ends the deck itself (ngspice stops reading at ".end", and
// the adapter's own commands go before it).
#pragma once

#include <string>
#include <vector>

#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

// An included file as ngspice reads it, to be written before the run.
struct IncludeCopy {
  std::string path;  // in the work folder
  std::vector<std::string> lines;
};

struct TranslatedDeck {
  std::vector<std::string> engineLines;   // the deck for ngspice
  std::vector<std::string> listingLines;  // the deck for the listing: the netlist as written, with its "#"
                                          // lines, and the text of the included files that were rewritten
  std::vector<IncludeCopy> includeCopies;
  std::vector<EngineMessage> messages;    // what is refused or left out; an error means no run
  DeckRunFacts run;                       // what the adapter runs itself, and what it needs to know for it
};

// lines: the netlist; netlistFolder: the folder relative include paths start
// from; workFolder: where the include copies will be written.
TranslatedDeck TranslateDeck(const std::vector<std::string>& lines, const std::string& netlistFolder,
                             const std::string& workFolder);

}  // namespace qv
