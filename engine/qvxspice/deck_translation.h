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
//
// The netlist is never held whole: a statement with its continuation lines
// is the most the translation keeps of it, and facts of the circuit that
// grow with it (devices, sources, parameters) are kept only when a
// statement of the run needs them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/qvxspice/bias_point.h"
#include "engine/qvxspice/current_sense.h"
#include "engine/qvxspice/deck_run_facts.h"
#include "engine/qvxspice/engine_listing.h"
#include "engine/qvxspice/engine_message.h"

namespace qv {

struct TranslatedDeck {
  bool read = false;       // the netlist could be opened
  bool cancelled = false;  // cancel was set before the translation ended
  std::string title;       // the netlist's first line
  // ngspice's deck in the work folder (deck.cir): the netlist line for line,
  // without an end, which each run adds (engine_job.h).
  std::string enginePath;
  // The listing's deck is the netlist as written, with the text of each
  // included file that was rewritten after the line that includes it.
  std::vector<ListingInsert> listingInserts;
  int includeCopies = 0;                // include1.cir, include2.cir ... in the work folder
  std::vector<EngineMessage> messages;  // what is refused or left out; an error means no run
  DeckRunFacts run;                     // what the adapter runs itself, and what it needs to know for it
  bool asksForBiasFile = false;         // an option statement of the netlist names SAVEOPB (bias_point.h)
  // The bias point's probes of the engine deck, when the translation
  // scanned it for the plain resistors of a .PROBE of everything
  // (BiasProbeScanner): a run's bias point takes them from here.
  std::vector<BiasCurrentProbe> biasProbes;
  bool biasProbesScanned = false;
  // The value multipliers of the RES, CAP and IND models (model_tolerances.h):
  // model name in lower case, multiplier as written.
  std::vector<std::pair<std::string, std::string>> valueMultipliers;
  // The terminals whose currents a .PROBE asks for in a deck with an AC
  // analysis (current_sense.h), and the part and node names the .PROBE and
  // .SENS statements name, lower case: facts the element statements need.
  std::vector<SensedTerminal> sensedTerminals;
  std::vector<std::string> askedDevices;
  std::vector<std::string> askedNodes;
  bool askedPaths = false;  // a statement names a node inside a subcircuit
  bool probesEverything = false;  // a .PROBE saves everything (ProbeSavesEverything)
  // The parts' currents that a .PROBE of everything saves took sense
  // sources, which move the operating point within the simulator's
  // tolerance: the bias point file comes from a translation without them.
  bool everythingSensed = false;
};

// Reads the netlist a line at a time and writes its translation into
// workFolder, an existing folder of the run's own. Relative include paths
// start from the netlist's folder. Checks cancel at every line. Without
// partCurrents, a .PROBE of everything saves what it saves without the
// parts' currents (the deck of the bias point file).
TranslatedDeck TranslateDeck(const std::string& netlistPath, const std::string& workFolder,
                             const std::atomic<bool>* cancel = nullptr, bool partCurrents = true);

// Never more messages than this from one translation: a damaged netlist
// refused line after line gets a count of the rest.
constexpr std::size_t kMaxDeckMessages = 200;

}  // namespace qv
