/*
 * Plans what a deck's .PRINT, .FOUR, .FRA and .SENS statements ask for, turns the plan into
 * ngspice commands, and turns the files those commands write into listing tables. PlanOutputs
 * comes first and fills an OutputPlan with expressions, vectors to save and messages;
 * OutputCommands writes the commands from it, and after the run OutputTableLines reads the results
 * back. The last two share no state but the plan and the prefix: file names are built from
 * positions in the plan's lists, so both need the same unchanged plan. What cannot be served is
 * reported as a message and left out, while the other statements go on.
 */
#include "engine/qvxspice/output_tables.h"

#include <algorithm>
#include <cmath>

#include "common/analysis_limits.h"
#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "engine/qvxspice/deck_words.h"
#include "engine/qvxspice/probe_translation.h"

namespace qv {

namespace {

// The viewer reads at most 12 columns of a table.
constexpr std::size_t kMaxTableVariables = 11;
// AddTables does not use these limits; PlanOutputs checks NUMDGT against them, and its message
// spells them out as 4 to 15.
constexpr int kMinDigits = 4;
constexpr int kMaxDigits = 15;
// Points of the last period ngspice's Fourier analysis interpolates onto.
constexpr int kFourierGrid = 1024;
// The most periods and harmonics the adapter asks ngspice for.
constexpr double kMaxFraPeriods = 10000;
// Also bounds the harmonic rows OutputTableLines prints; the .FOUR message spells the number out.
constexpr int kMaxHarmonics = 1000;
// A frequency response's transient takes at least this many steps a period.
constexpr double kFraStepsPerPeriod = 100;

// The analysis a variable is read from. It decides which expressions exist: AC vectors are complex
// and need a magnitude, phase or part taken, while noise has only its two spectra.
enum class Kind { kDc, kTransient, kAc, kNoise };

// The ngspice expression of an output variable of an analysis; "" when it
// has none. saves receives the vectors it reads.
std::string VariableExpression(const std::string& variable, Kind kind, std::vector<std::string>& saves) {
  const std::string upper = Upper(variable);
  if (kind == Kind::kNoise) {
    if (upper == "INOISE") return "inoise_spectrum";
    if (upper == "ONOISE") return "onoise_spectrum";
    return std::string();
  }
  const std::size_t open = variable.find('(');
  if (open == std::string::npos || open == 0 || variable.back() != ')') return std::string();
  const std::string inside = variable.substr(open + 1, variable.size() - open - 2);
  // The text between the first letter and the parenthesis: "VDB(OUT)" has open = 3 and gives "DB",
  // "V(OUT)" gives an empty modifier.
  std::string modifier = upper.substr(1, open - 1);
  std::string base;
  if (upper[0] == 'V') {
    const std::size_t comma = inside.find(',');
    if (comma == std::string::npos) {
      base = NgspiceSaveName("V(" + inside + ")");
      if (base.empty()) return std::string();
      saves.push_back(base);
    } else {
      // ngspice keeps no vector of ground's voltage.
      const std::string nodeA(TrimBlanks(inside.substr(0, comma)));
      const std::string nodeB(TrimBlanks(inside.substr(comma + 1)));
      // Ground stands in as a plain 0. V(a,0) becomes just a's vector and V(0,b) becomes "(0-"
      // with b's vector and ")". Both names are checked before saves is touched, so a bad second
      // node adds nothing.
      const std::string a = nodeA == "0" ? std::string("0") : NgspiceSaveName("V(" + nodeA + ")");
      const std::string b = nodeB == "0" ? std::string("0") : NgspiceSaveName("V(" + nodeB + ")");
      if (a.empty() || b.empty()) return std::string();
      if (a != "0") saves.push_back(a);
      if (b != "0") saves.push_back(b);
      base = b == "0" ? a : "(" + a + "-" + b + ")";
    }
  } else if (upper[0] == 'I') {
    base = NgspiceSaveName(variable);
    // ngspice's small-signal analyses give the currents of voltage sources
    // and inductors only.
    if (base.empty() || (base[0] == '@' && (kind == Kind::kAc || kind == Kind::kNoise))) return std::string();
    // IC(Q1) is a terminal current, not I(Q1) with a modifier.
    if (base != NgspiceSaveName("I(" + inside + ")")) modifier.clear();
    saves.push_back(base);
  } else {
    return std::string();
  }
  const bool ac = kind == Kind::kAc;
  // A plain AC variable means its magnitude, as the vector itself is complex.
  if (modifier.empty()) return ac ? "mag(" + base + ")" : base;
  if (modifier == "M") return ac ? "mag(" + base + ")" : "abs(" + base + ")";
  if (modifier == "DB") return "db(" + base + ")";
  // The phase, the real and imaginary parts and the delay need complex data, so outside AC they
  // are refused. The vector is already in saves by then and stays there.
  if (!ac) return std::string();
  // ph gives radians by default, hence the factor to degrees.
  if (modifier == "P") return "(180/pi)*ph(" + base + ")";
  if (modifier == "R") return "real(" + base + ")";
  if (modifier == "I") return "imag(" + base + ")";
  // Group delay, minus the derivative of phase by angular frequency. The AC scale is in hertz, so
  // the derivative is divided by 2*pi, and cph is the phase without jumps at 180 degrees, which
  // would show up as spikes.
  if (modifier == "G" || modifier == "T") return "-deriv(cph(" + base + "))/(2*pi)";
  return std::string();
}

std::string Heading(const std::string& analysis, const std::string& temperature) {
  double t = 27;
  ParseDeckNumber(temperature, t);
  std::string name = analysis;
  // Names shorter than 33 characters are filled up so that TEMPERATURE starts in the same column;
  // a longer name is kept whole and moves it right.
  name.resize(std::max<std::size_t>(name.size(), 33), ' ');
  return " ****     " + name + "TEMPERATURE = " + FormatC("%9.3f", t) + " DEG C";
}

// digits counts significant digits while the precision of %E counts those after the point, hence
// the minus one: 1500 with 4 digits is "1.500E+03".
std::string Number(double value, int digits) { return FormatC("%.*E", digits - 1, value); }

// Text that is already wide enough is returned whole, never cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// A column heading: one word, as the viewer splits the heading line at blanks.
std::string ColumnName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

// Turns one .PRINT statement into one or more tables. words[0] is the analysis and the rest are
// variables; a variable that has no expression is reported and skipped without losing the others.
void AddTables(OutputPlan& plan, const DeckRunFacts& facts, const DeckStatement& s,
               const std::vector<std::string>& words) {
  const std::string analysis = Upper(words[0]);
  OutputPlan::Table table;
  table.at = s.at;
  Kind kind;
  std::string needs;
  if (analysis == "DC" && facts.dcSweepsParameter) {
    plan.messages.push_back({EngineMessageKind::Warning,
                             s.at + ": .PRINT DC of a parameter sweep cannot be printed by the XSPICE engine; left out"});
    return;
  } else if (analysis == "DC") {
    kind = Kind::kDc;
    table.analysis = "DC TRANSFER CURVES";
    // ngspice numbers its plots by kind, so this and the names below pick the first plot of each
    // analysis.
    table.plot = "dc1";
    table.scale = facts.dcSweepVariable.empty() ? std::string("SWEEP") : ColumnName(Upper(facts.dcSweepVariable));
    needs = ".DC";
  } else if (analysis == "TRAN" || analysis == "TRAN/ALL") {
    kind = Kind::kTransient;
    table.analysis = "TRANSIENT ANALYSIS";
    table.plot = "tran1";
    // Plain TRAN is printed at the even steps of the .TRAN statement, which OutputCommands gets
    // with linearize; TRAN/ALL keeps the time points the simulator computed.
    table.atSteps = analysis == "TRAN";
    table.scale = "TIME";
    needs = ".TRAN";
  } else if (analysis == "AC") {
    kind = Kind::kAc;
    table.analysis = "AC ANALYSIS";
    table.plot = "ac1";
    table.scale = "FREQ";
    needs = ".AC";
  } else if (analysis == "NOISE") {
    kind = Kind::kNoise;
    table.analysis = "NOISE SPECTRAL DENSITY CURVES";
    // ngspice puts the spectra into noise1 and the integrated totals into noise2.
    table.plot = "noise1";
    table.scale = "FREQ";
    needs = ".NOISE";
  } else if (analysis == "DISTO") {
    plan.messages.push_back({EngineMessageKind::Warning,
                             s.at + ": .PRINT DISTO cannot be printed by the XSPICE engine and is left out"});
    return;
  } else {
    plan.messages.push_back({EngineMessageKind::Warning,
                             s.at + ": .PRINT " + words[0] + " is no analysis the XSPICE engine prints; left out"});
    return;
  }
  // Tells OutputTableLines to drop the middle row when such a sweep comes back with three.
  table.twoPointSweep = facts.twoPointAc && (kind == Kind::kAc || kind == Kind::kNoise);
  // Without the analysis its plot would not exist, and the setplot command for this table would
  // have nothing to select.
  if (std::find(facts.analyses.begin(), facts.analyses.end(), needs) == facts.analyses.end()) {
    plan.messages.push_back({EngineMessageKind::Warning,
                             s.at + ": .PRINT " + analysis + " has no " + needs + " analysis to print; left out"});
    return;
  }
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string expression = VariableExpression(words[i], kind, plan.saves);
    if (expression.empty()) {
      plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .PRINT variable " + words[i] +
                                                               " cannot be printed by the XSPICE engine; left out"});
      continue;
    }
    // Splits before adding the twelfth name, so 25 variables give tables of 11, 11 and 3, and
    // exactly 11 give one. The copy pushed keeps the analysis, plot and scale, so each part
    // repeats the scale column.
    if (table.names.size() == kMaxTableVariables) {
      plan.tables.push_back(table);
      table.names.clear();
      table.expressions.clear();
    }
    table.names.push_back(ColumnName(Upper(words[i])));
    table.expressions.push_back(expression);
  }
  // Holds only when no variable was accepted: after a split a name is added at once, so a last
  // part is never empty.
  if (table.names.empty()) {
    plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .PRINT " + analysis + " names no variable"});
    return;
  }
  plan.tables.push_back(table);
}

void AddFourier(OutputPlan& plan, const DeckRunFacts& facts, const DeckStatement& s) {
  const std::vector<std::string> words = SplitProbeWords(s.rest);
  OutputPlan::Fourier f;
  f.at = s.at;
  double frequency = 0;
  if (words.empty() || !ParseDeckNumber(words[0], frequency) || frequency <= 0) {
    plan.messages.push_back({EngineMessageKind::Error, s.at + ": .FOUR needs its fundamental frequency"});
    return;
  }
  f.frequency = DeckNumber(frequency);
  std::size_t i = 1;
  int harmonics = 0;
  // A harmonic count is looked for only when something follows it. In "1k 5 V(out)" the 5 is the
  // count and variables start at word 2; in "1k V(out) V(in)" word 1 is no integer and is the
  // first variable.
  if (words.size() > 2 && ParseInt(words[1], harmonics)) {
    if (harmonics < 1 || harmonics > kMaxHarmonics) {
      plan.messages.push_back({EngineMessageKind::Error, s.at + ": .FOUR takes 1 to 1000 harmonics"});
      return;
    }
    f.harmonics = harmonics;
    i = 2;
  }
  if (std::find(facts.analyses.begin(), facts.analyses.end(), ".TRAN") == facts.analyses.end()) {
    plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .FOUR has no .TRAN analysis to analyse; left out"});
    return;
  }
  // The analysis takes the last period of the data: a shorter run has none
  // (and ngspice would fail the whole run).
  const double span = facts.tranStop - facts.tranStart;
  // At 1 kHz a period is 1 ms: a run saved from 0 to 1 ms passes, one saved from 0.5 ms to 1 ms is
  // refused. The small tolerance lets a run of exactly one period through despite rounding. A stop
  // time of 0 skips the check.
  if (facts.tranStop > 0 && 1 / frequency > span * (1 + 1e-9)) {
    plan.messages.push_back({EngineMessageKind::Warning,
                             s.at + ": .FOUR " + words[0] + " needs a run of at least one period (" +
                                 DeckNumber(1 / frequency) + " s), but the transient saves " + DeckNumber(span) +
                                 " s: no Fourier analysis"});
    return;
  }
  for (; i < words.size(); ++i) {
    const std::string expression = VariableExpression(words[i], Kind::kTransient, plan.saves);
    if (expression.empty()) {
      plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .FOUR variable " + words[i] +
                                                               " cannot be analysed by the XSPICE engine; left out"});
      continue;
    }
    f.names.push_back(ColumnName(Upper(words[i])));
    f.expressions.push_back(expression);
  }
  // A statement whose variables were all refused plans no analysis, as a fourier command needs at
  // least one expression.
  if (!f.names.empty()) plan.fouriers.push_back(f);
}

// Reads the source, an optional DEC, three numbers, then the measurement and options in any order.
// The response is built in a local and added to the plan only at the end, so a refusal leaves one
// error message and no half-filled response.
void AddFrequencyResponse(OutputPlan& plan, const DeckRunFacts& facts, const DeckStatement& s) {
  auto refuse = [&](const std::string& why) {
    plan.messages.push_back({EngineMessageKind::Error, s.at + ": .FRA " + why});
  };
  const std::vector<std::string> words = SplitProbeWords(s.rest);
  if (words.empty()) return refuse("names no test signal source");
  OutputPlan::FrequencyResponse r;
  r.at = s.at;
  r.source = Lower(words[0]);
  const VoltageSource* source = nullptr;
  for (const VoltageSource& v : facts.voltageSources) {
    // Compared with the lower-cased name, so this matches only names that the facts hold in lower
    // case.
    if (v.name == r.source) source = &v;
  }
  if (!source) return refuse("needs its test signal " + words[0] + " to be a V source of the circuit's top level");
  // OutputCommands steps the frequency by rewriting the source's SIN parameters, so there must be
  // some to rewrite.
  if (!source->sine) {
    return refuse("needs its test signal " + words[0] +
                  " to have a SIN function, whose frequency it steps: give the source one in its set-up");
  }
  std::size_t i = 1;
  const bool decade = i < words.size() && EqualsNoCase(words[i], "DEC");
  if (decade) ++i;
  double numbers[3] = {0, 0, 0};
  // Leaves i just behind the third number, which is why the stop frequency is words[i - 2] in the
  // message further down.
  for (double& n : numbers) {
    if (i >= words.size() || !ParseDeckNumber(words[i], n)) {
      return refuse(std::string("needs its start, stop and ") + (decade ? "points per decade" : "step") +
                    " frequencies as numbers");
    }
    ++i;
  }
  const double start = numbers[0], stop = numbers[1], third = numbers[2];
  if (start <= 0 || stop < start || third <= 0) return refuse("needs 0 < start <= stop and a step above 0");
  if (stop >= kMostAnalysisValue) return refuse("stop frequency " + words[i - 2] + " lies beyond what an analysis can use");
  constexpr std::size_t kMaxFrequencies = 10000;
  // The number of points, both ends included: DEC from 100 to 10k with 10 a decade gives 2 * 10 +
  // 1 = 21, and 100 to 1000 in steps of 300 gives 3 + 1 = 4. The 1e-9 keeps the last point when
  // rounding leaves the quotient just below a whole number. It stays a double so that a huge count
  // is compared with the limit before any conversion to an integer.
  const double count = decade ? std::floor(std::log10(stop / start) * third + 1e-9) + 1
                              : std::floor((stop - start) / third + 1e-9) + 1;
  if (count > kMaxFrequencies) return refuse("would run more than 10000 frequencies");
  for (long long k = 0; k < static_cast<long long>(count); ++k) {
    // Each frequency is computed from k and not from the one before, so rounding errors do not add
    // up. A step that does not divide the range ends below stop: 100 to 1000 in steps of 400 gives
    // 100, 500, 900.
    r.frequencies.push_back(decade ? start * std::pow(10.0, static_cast<double>(k) / third)
                                   : start + static_cast<double>(k) * third);
  }
  for (; i < words.size(); ++i) {
    const std::string upper = Upper(words[i]);
    if (upper[0] == 'V' && upper.find('(') != std::string::npos) {
      // Collected apart, so that a variable that is refused adds nothing to the plan's saves. When
      // several are given, the last is the one measured.
      std::vector<std::string> saves;
      r.measured = VariableExpression(words[i], Kind::kTransient, saves);
      if (r.measured.empty()) return refuse("cannot measure " + words[i]);
      plan.saves.insert(plan.saves.end(), saves.begin(), saves.end());
      continue;
    }
    // The other words are a key and a number, such as TSS=1m; anything that does not split into
    // exactly two fields is refused.
    const std::vector<std::string> f = SplitDeckFields(words[i]);
    double value = 0;
    if (f.size() != 2 || !ParseDeckNumber(f[1], value)) return refuse("cannot read " + words[i]);
    const std::string key = Upper(f[0]);
    if (key == "TSS") {
      r.settle = value;
    } else if (key == "TDMAX") {
      r.maxStep = value;
    } else if (key == "NPER") {
      if (value < 1 || value > kMaxFraPeriods) return refuse("needs NPER between 1 and 10000");
      // A fraction is cut off: 2.7 periods run as 2.
      r.periods = static_cast<int>(value);
    } else if (key == "TRMAX") {
      plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .FRA's TRMAX is not used by the XSPICE engine"});
    } else {
      return refuse("does not know " + words[i]);
    }
  }
  if (r.measured.empty()) {
    return refuse("needs its measurement node: give V(node) or V(node,node) after the frequencies");
  }
  // The reference is the voltage across the test source itself. Ground has no vector, so a
  // grounded terminal leaves its part out: plus at "in" and minus at "0" give "v(in)", the reverse
  // gives "(-v(in))".
  const std::string plus = source->plus == "0" ? std::string() : "v(" + source->plus + ")";
  const std::string minus = source->minus == "0" ? std::string() : "v(" + source->minus + ")";
  if (!plus.empty()) plan.saves.push_back(plus);
  if (!minus.empty()) plan.saves.push_back(minus);
  r.reference = plus.empty() ? "(-" + minus + ")" : minus.empty() ? plus : "(" + plus + "-" + minus + ")";
  plan.responses.push_back(r);
}

// The rows of numbers of a file ngspice wrote, each with columns numbers.
std::vector<std::vector<double>> NumberRows(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::vector<double>> rows;
  for (const std::string& line : lines) {
    const std::vector<std::string> f = SplitDeckFields(line);
    // Drops heading lines and anything else that is not data. A heading with the right number of
    // names passes this test but fails at the first word that is not a number.
    if (f.size() != columns) continue;
    std::vector<double> row(columns);
    bool numbers = true;
    for (std::size_t c = 0; numbers && c < columns; ++c) numbers = ParseDouble(f[c], row[c]);
    if (numbers) rows.push_back(std::move(row));
  }
  return rows;
}

// The blocks of ngspice's fourier output, one per expression: its heading
// line, the distortion, then rows of harmonic, frequency, magnitude, phase,
// normalised magnitude and phase.
struct FourierBlock {
  // Kept as text and empty when ngspice gave none; OutputTableLines prints the line only if it
  // reads as a number.
  std::string thd;
  std::vector<std::vector<double>> rows;
};

// The blocks come in the order of the expressions on the fourier command, and callers match them
// to their variables by position alone.
std::vector<FourierBlock> FourierBlocks(const std::vector<std::string>& lines) {
  std::vector<FourierBlock> blocks;
  for (const std::string& line : lines) {
    if (StartsWith(TrimLeftBlanks(line), "Fourier analysis for")) {
      blocks.emplace_back();
      continue;
    }
    // Lines before the first heading belong to no block.
    if (blocks.empty()) continue;
    const std::size_t thdAt = line.find("THD:");
    if (thdAt != std::string::npos) {
      // The word right after the label is the percentage: from "THD: 1.5 %" it takes "1.5".
      const std::vector<std::string> w = SplitDeckFields(line.substr(thdAt + 4));
      if (!w.empty()) blocks.back().thd = w[0];
    }
    const std::vector<std::vector<double>> row = NumberRows({line}, 6);
    if (!row.empty()) blocks.back().rows.push_back(row[0]);
  }
  return blocks;
}

// The fundamental's magnitude and phase of a block; false when it has none.
bool Fundamental(const FourierBlock& block, double& magnitude, double& phase) {
  for (const std::vector<double>& r : block.rows) {
    // Harmonic numbers are whole, so comparing them exactly as doubles holds.
    if (r[0] != 1) continue;
    magnitude = r[2];
    phase = r[3];
    return true;
  }
  return false;
}

}  // namespace

// Goes through the statements in deck order. A later .PRINT FILE or NUMDGT replaces an earlier
// one, and the digits apply to the whole plan, tables of earlier statements included.
OutputPlan PlanOutputs(const DeckRunFacts& facts) {
  OutputPlan plan;
  plan.savesEverything = !facts.namesSaved;
  for (const DeckStatement& s : facts.statements) {
    if (s.keyword == ".FOUR") {
      AddFourier(plan, facts, s);
      continue;
    }
    if (s.keyword == ".FRA") {
      AddFrequencyResponse(plan, facts, s);
      continue;
    }
    if (s.keyword == ".SENS") {
      // One command per output, as each sens analysis is made for a single output.
      for (const std::string& output : SplitProbeWords(s.rest)) plan.analyses.push_back("sens " + output);
      continue;
    }
    if (s.keyword != ".PRINT") continue;
    const std::string_view rest = TrimLeftBlanks(s.rest);
    // FILE must stand alone as a word, so that a longer word starting with those letters is not
    // taken for it.
    if (StartsWithNoCase(rest, "FILE") && (rest.size() == 4 || rest[4] == ' ' || rest[4] == '\t')) {
      std::string name(TrimSpace(rest.substr(4)));
      // For "out.txt" in quotes the closing quote is at 8, so 7 characters from 1 are taken.
      // Without a closing quote the count becomes huge and the rest of the text is taken.
      if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.find('"', 1) - 1);
      plan.file = name;
      continue;
    }
    const std::vector<std::string> words = SplitProbeWords(std::string(rest));
    if (words.empty()) continue;
    if (StartsWithNoCase(words[0], "NUMDGT")) {
      const std::vector<std::string> f = SplitDeckFields(words[0]);
      int digits = 0;
      if (f.size() == 2 && ParseInt(f[1], digits) && digits >= kMinDigits && digits <= kMaxDigits) {
        plan.digits = digits;
      } else {
        plan.messages.push_back({EngineMessageKind::Warning, s.at + ": .PRINT NUMDGT takes 4 to 15 digits"});
      }
      continue;
    }
    AddTables(plan, facts, s, words);
  }
  // Sorted because std::unique removes only neighbouring duplicates; several tables often read the
  // same vector.
  std::sort(plan.saves.begin(), plan.saves.end());
  plan.saves.erase(std::unique(plan.saves.begin(), plan.saves.end()), plan.saves.end());
  return plan;
}

std::vector<std::string> OutputCommands(const OutputPlan& plan, const std::string& prefix) {
  // wr_singlescale writes the scale once per row, which gives the names.size() + 1 columns
  // OutputTableLines expects; without it every vector would bring its own scale column and the
  // rows would be dropped. wr_vecnames adds a heading line, which NumberRows skips.
  std::vector<std::string> lines{"set wr_singlescale", "set wr_vecnames", "option numdgt=15"};
  for (std::size_t i = 0; i < plan.tables.size(); ++i) {
    const OutputPlan::Table& t = plan.tables[i];
    lines.push_back("setplot " + t.plot);
    // linearize makes a new plot and leaves it current, so wrdata takes the even steps from there.
    // The next table has to select its own plot again.
    if (t.atSteps) lines.push_back("linearize");
    std::string line = "wrdata " + prefix + "table" + std::to_string(i + 1) + ".txt";
    for (const std::string& e : t.expressions) line += " " + e;
    lines.push_back(line);
  }
  for (std::size_t i = 0; i < plan.fouriers.size(); ++i) {
    const OutputPlan::Fourier& f = plan.fouriers[i];
    // The tables before may have left another plot current.
    lines.push_back("setplot tran1");
    // ngspice counts the DC term as the first frequency, so 9 harmonics need 10.
    lines.push_back("set nfreqs = " + std::to_string(f.harmonics + 1));
    lines.push_back("set fourgridsize = " + std::to_string(kFourierGrid));
    std::string line = "fourier " + f.frequency;
    for (const std::string& e : f.expressions) line += " " + e;
    lines.push_back(line + " > " + prefix + "fourier" + std::to_string(i + 1) + ".txt");
  }
  for (std::size_t i = 0; i < plan.responses.size(); ++i) {
    // The test signal's parameters live in a plot of their own; each
    // frequency's transient goes once its fundamentals are written.
    const OutputPlan::FrequencyResponse& r = plan.responses[i];
    // DC and the fundamental: the fundamental is all that the gain and phase are computed from.
    lines.push_back("set nfreqs = 2");
    lines.push_back("set fourgridsize = " + std::to_string(kFourierGrid));
    lines.push_back("setplot new");
    // Remembers the plot's name, because each tran below makes its own plot the current one and
    // qvsin would no longer be found.
    lines.push_back("set qvfraplot = $curplot");
    lines.push_back("let qvsin = @" + r.source + "[sin]");
    for (std::size_t k = 0; k < r.frequencies.size(); ++k) {
      const double f = r.frequencies[k];
      // At 1 kHz the step is 1 / (1000 * 100) = 10 us. A TDMAX given in the deck can only make the
      // largest step smaller, never larger.
      const double step = 1 / (f * kFraStepsPerPeriod);
      const double maxStep = r.maxStep > 0 ? std::min(r.maxStep, step) : step;
      lines.push_back("setplot $qvfraplot");
      // The SIN parameters are offset, amplitude, frequency and so on, counted from 0, so index 2
      // is the frequency. The other values stay as the deck set them.
      lines.push_back("let qvsin[2] = " + DeckNumber(f));
      lines.push_back("alter @" + r.source + "[sin] = qvsin");
      // Step, stop, start of saving, largest step. With TSS = 1 ms and 10 periods at 1 kHz it runs
      // to 11 ms and saves from 1 ms, which keeps the settling out of the data.
      lines.push_back("tran " + DeckNumber(step) + " " + DeckNumber(r.settle + r.periods / f) + " " +
                      DeckNumber(r.settle) + " " + DeckNumber(maxStep));
      // The measured voltage comes first and the reference second; OutputTableLines takes the gain
      // as first block over second and relies on this order.
      lines.push_back("fourier " + DeckNumber(f) + " " + r.measured + " " + r.reference + " > " + prefix + "fra" +
                      std::to_string(i + 1) + "-" + std::to_string(k + 1) + ".txt");
      lines.push_back("destroy $curplot");
    }
  }
  return lines;
}

std::vector<std::string> OutputTableLines(const OutputPlan& plan, const std::string& folder, const std::string& prefix,
                                          const std::string& temperature, std::vector<EngineMessage>& messages) {
  std::vector<std::string> out;
  const int digits = plan.digits;
  for (std::size_t i = 0; i < plan.tables.size(); ++i) {
    const OutputPlan::Table& t = plan.tables[i];
    std::vector<std::string> lines;
    // The result of the read is not looked at: a file that gave no lines leaves no rows and ends
    // in the warning below.
    ReadTextLines(folder + "/" + prefix + "table" + std::to_string(i + 1) + ".txt", lines);
    std::vector<std::vector<double>> rows = NumberRows(lines, t.names.size() + 1);
    // Only exactly three rows are thinned, leaving the first and last frequency; any other number
    // is printed as it came.
    if (t.twoPointSweep && rows.size() == 3) rows.erase(rows.begin() + 1);
    if (rows.empty()) {
      messages.push_back({EngineMessageKind::Warning, t.at + ": the simulator printed no .PRINT table"});
      continue;
    }
    std::vector<std::string> names{t.scale};
    names.insert(names.end(), t.names.begin(), t.names.end());
    std::vector<std::size_t> widths;
    // A number takes digits + 5 characters and one more for a minus sign: "-1.500E+03" is 10 = 4 +
    // 6. The 3 more keep columns apart, even with a three-digit exponent, so the viewer can split
    // at blanks.
    for (const std::string& n : names) widths.push_back(std::max<std::size_t>(n.size(), digits + 6) + 3);
    out.push_back("");
    out.push_back(Heading(t.analysis, temperature));
    out.push_back("");
    std::string header = "   ";
    for (std::size_t c = 0; c < names.size(); ++c) header += Padded(names[c], widths[c]);
    out.push_back(std::string(TrimRightSpace(header)));
    out.push_back("");
    for (const std::vector<double>& row : rows) {
      std::string line = "   ";
      for (std::size_t c = 0; c < row.size(); ++c) line += Padded(Number(row[c], digits), widths[c]);
      out.push_back(std::string(TrimRightSpace(line)));
    }
    // The reader takes the line after the rows for the table's end.
    out.push_back("");
  }
  for (std::size_t i = 0; i < plan.fouriers.size(); ++i) {
    const OutputPlan::Fourier& f = plan.fouriers[i];
    std::vector<std::string> lines;
    ReadTextLines(folder + "/" + prefix + "fourier" + std::to_string(i + 1) + ".txt", lines);
    const std::vector<FourierBlock> blocks = FourierBlocks(lines);
    for (std::size_t variable = 0; variable < f.names.size(); ++variable) {
      // Blocks are matched to names by position, so when ngspice wrote fewer, the last names are
      // the ones reported.
      if (variable >= blocks.size()) {
        messages.push_back({EngineMessageKind::Warning, f.at + ": the simulator gave no Fourier analysis of " +
                                                            f.names[variable]});
        continue;
      }
      const FourierBlock& block = blocks[variable];
      out.push_back("");
      out.push_back(Heading("FOURIER HARMONIC ANALYSIS", temperature));
      out.push_back("");
      out.push_back(" FOURIER COMPONENTS OF TRANSIENT RESPONSE " + f.names[variable]);
      out.push_back("");
      double dc = 0;
      for (const std::vector<double>& r : block.rows) {
        // The row of harmonic 0 holds the DC value in its magnitude column; without such a row DC
        // is printed as 0.
        if (r[0] == 0) dc = r[2];
      }
      out.push_back(" DC COMPONENT = " + Number(dc, digits));
      out.push_back("");
      out.push_back(" HARMONIC   FREQUENCY    FOURIER    NORMALIZED    PHASE       NORMALIZED");
      out.push_back("    NO         (HZ)     COMPONENT    COMPONENT    (DEG)       PHASE (DEG)");
      out.push_back("");
      for (const std::vector<double>& r : block.rows) {
        if (r[0] < 1 || r[0] > kMaxHarmonics) continue;
        // The printed order differs from ngspice's: the normalised magnitude r[4] goes before the
        // phase r[3], to stand under the heading above.
        out.push_back(FormatC("%9d", static_cast<int>(r[0])) + "    " + Number(r[1], digits) + "    " +
                      Number(r[2], digits) + "    " + Number(r[4], digits) + "   " + Number(r[3], digits) + "    " +
                      Number(r[5], digits));
      }
      out.push_back("");
      double percent = 0;
      if (ParseDouble(block.thd, percent)) out.push_back(" THD = " + Number(percent, digits) + " PERCENT");
      out.push_back("");
    }
  }
  for (std::size_t i = 0; i < plan.responses.size(); ++i) {
    const OutputPlan::FrequencyResponse& r = plan.responses[i];
    std::vector<std::string> rows;
    for (std::size_t k = 0; k < r.frequencies.size(); ++k) {
      std::vector<std::string> lines;
      ReadTextLines(folder + "/" + prefix + "fra" + std::to_string(i + 1) + "-" + std::to_string(k + 1) + ".txt",
                    lines);
      const std::vector<FourierBlock> blocks = FourierBlocks(lines);
      double m1 = 0, p1 = 0, m2 = 0, p2 = 0;
      // Both fundamentals must be above 0, as the gain divides by one and takes the logarithm of
      // their ratio. A frequency that fails is left out and the others are still printed.
      if (blocks.size() < 2 || !Fundamental(blocks[0], m1, p1) || !Fundamental(blocks[1], m2, p2) || m1 <= 0 ||
          m2 <= 0) {
        messages.push_back({EngineMessageKind::Warning, r.at + ": the frequency response at " +
                                                            DeckNumber(r.frequencies[k]) + " Hz could not be measured"});
        continue;
      }
      // Brings the difference into the range above -180 up to and including 180. After fmod it
      // lies between -360 and 360, so one correction is enough: -170 - 150 = -320 becomes 40.
      double phase = std::fmod(p1 - p2, 360.0);
      if (phase > 180) phase -= 360;
      if (phase <= -180) phase += 360;
      // Amplitude ratio in decibels: half the reference's magnitude gives about -6.02. The padding
      // of digits + 9 is the same as in the heading line below, which keeps the columns aligned.
      rows.push_back("   " + Padded(Number(r.frequencies[k], digits), digits + 9) +
                     Padded(Number(20 * std::log10(m1 / m2), digits), digits + 9) + Number(phase, digits));
    }
    // When no frequency could be measured there is no heading either; each one has already left
    // its warning.
    if (rows.empty()) continue;
    out.push_back("");
    out.push_back(Heading("FREQUENCY RESPONSE ANALYSIS", temperature));
    out.push_back("");
    out.push_back(" .FRA analysis results");
    out.push_back("");
    out.push_back("   " + Padded("FREQ", digits + 9) + Padded("GAIN(DB)", digits + 9) + "PHASE");
    out.insert(out.end(), rows.begin(), rows.end());
    out.push_back("");
  }
  return out;
}

}  // namespace qv
