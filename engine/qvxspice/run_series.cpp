/*
 * Plans the runs a deck's .STEP, .TEMP, .ALTER, .MC and .WC statements ask for, and writes a
 * planned run's changes as ngspice commands. Each such statement becomes a level, a list of runs
 * with their changes, with the .ALTER blocks together forming one; Plan multiplies the levels out,
 * .ALTER outermost, .STEP and .TEMP in deck order, .MC or .WC innermost. Changes of the same
 * quantity from several levels are merged into one by AddChange. Errors gather in the series'
 * messages, and a series with an error gets no runs. RunChangeCommands relies on an order of its
 * own: parameters, reset, parts and models, then the temperature.
 */
#include "engine/qvxspice/run_series.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <random>

#include "common/analysis_limits.h"
#include "common/ascii_text.h"
#include "common/c_locale.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// A worst case over more parameters than this would need too many corners.
constexpr std::size_t kMaxCornerParameters = 12;
// Stands in where the deck gives no temperature; in degrees Celsius, as ngspice takes its
// temperatures.
constexpr double kNominalTemperature = 27;

// The value and parameter an element's statement sets.
std::string ElementProperty(char letter) {
  // The names are those ngspice reads back as @r1[resistance]. "dc" also selects another form of
  // the alter command in RunChangeCommands.
  switch (AsciiUpper(letter)) {
    case 'R': return "resistance";
    case 'C': return "capacitance";
    case 'L': return "inductance";
    case 'V':
    case 'I': return "dc";
    // Empty marks a letter whose value cannot be set this way; StepLevel refuses such names by it.
    default: return std::string();
  }
}

// A run's change of one target merged into its list: a value set outright
// replaces the nominal one, factors multiply and offsets add.
void AddChange(std::vector<RunChange>& changes, const RunChange& change) {
  // Target, name and property together identify a quantity. Temperature changes leave name and
  // property empty, so a run holds at most one of them after merging.
  for (RunChange& c : changes) {
    if (c.target != change.target || c.name != change.name || c.property != change.property) continue;
    // Only the base is replaced: a factor or offset gathered before stays in force. R1 stepped to
    // 2000 and then deviated by a factor of 1.05 comes out at 2100.
    if (!change.fromNominal) {
      c.fromNominal = false;
      c.base = change.base;
    }
    // Two relative tolerances on one part multiply: 1.1 and 0.95 give 1.045. The offset is added
    // after all factors, as RunChangeCommands works the value out as base * factor + offset.
    c.factor *= change.factor;
    c.offset += change.offset;
    return;
  }
  changes.push_back(change);
}

// Empty parts add no blank; the first level Plan multiplies in is joined to an empty label.
std::string Label(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

// One level of a nested series: its runs' labels and changes.
struct Level {
  // Must not stay empty in a level that Plan keeps: the series is the product of the levels'
  // sizes, so an empty one would leave no runs.
  std::vector<PlannedRun> runs;
};

// Made for a single Plan call, since messages, notes and runs pile up in series_. It holds the
// facts by reference, so they must outlive it.
class SeriesPlanner {
 public:
  explicit SeriesPlanner(const DeckRunFacts& facts) : facts_(facts) {}
  RunSeries Plan();

 private:
  void Error(const std::string& at, const std::string& text) {
    series_.messages.push_back({EngineMessageKind::Error, at + ": " + text});
  }
  void Warning(const std::string& at, const std::string& text) {
    series_.messages.push_back({EngineMessageKind::Warning, at + ": " + text});
  }
  // The level methods return false when their statement yields no level, after putting the error,
  // if there is one, into series_. Plan then goes on to the next statement, so that one pass
  // reports the errors of several.
  bool StepLevel(const DeckStatement& s, Level& level);
  bool TemperatureLevel(const DeckStatement& s, Level& level);
  bool MonteCarloLevel(const DeckStatement& s, Level& level);
  bool WorstCaseLevel(const DeckStatement& s, Level& level);
  // The quantities the models' tolerances vary; false after an error.
  struct Variation {
    RunChange::Target target = RunChange::Target::kModel;
    std::string name, property;
    std::string label;     // "R1", "QN.BF"
    bool relative = true;  // deviations are factors, else offsets
    double scale = 1;      // what a tolerance of 1 comes to (an absolute tolerance of a multiplier)
    // For a part's value these hold fractions already converted by Variations; for a model
    // parameter they hold the numbers as given, which scale converts when they are used.
    Tolerance dev, lot;
    std::string lotKey;  // the devices of one model share its LOT deviation

    // The change of a run that deviates the quantity by deviation.
    RunChange Change(double deviation) const {
      // A relative deviation of 0.05 becomes a factor of 1.05; an absolute one becomes an offset
      // in the parameter's own unit.
      RunChange c;
      c.target = target;
      c.name = name;
      c.property = property;
      if (relative) {
        c.factor = 1 + deviation;
      } else {
        c.offset = deviation;
      }
      return c;
    }
  };
  bool Variations(const std::string& at, std::vector<Variation>& out);
  double NominalTemperature() const {
    double t = kNominalTemperature;
    if (!facts_.temperature.empty()) ParseDeckNumber(facts_.temperature, t);
    return t;
  }

  const DeckRunFacts& facts_;
  RunSeries series_;
};

// Reads the words in order (mode, PARAM, name, numbers), expands the numbers to a list of values,
// prepares one change that fits the target, and makes one run per value from it.
bool SeriesPlanner::StepLevel(const DeckStatement& s, Level& level) {
  const std::vector<std::string> f = SplitDeckFields(s.rest);
  auto isMode = [](const std::string& w) {
    const std::string u = Upper(w);
    return u == "LIN" || u == "DEC" || u == "OCT" || u == "LIST" || u == "LIN%" || u == "DEC%" || u == "OCT%" ||
           u == "LIST%";
  };
  std::size_t i = 0;
  std::string mode;
  // The mode may stand before the name or after it, so it is looked for twice; without one the
  // step is linear. A mode word in first place is never taken as the name.
  if (i < f.size() && isMode(f[i])) mode = Upper(f[i++]);
  bool parameter = false;
  if (i < f.size() && EqualsNoCase(f[i], "PARAM")) {
    parameter = true;
    ++i;
  }
  if (i >= f.size()) {
    Error(s.at, ".STEP names nothing to step");
    return false;
  }
  const std::string name = f[i++];
  if (mode.empty() && i < f.size() && isMode(f[i])) mode = Upper(f[i++]);
  if (mode.empty()) mode = "LIN";
  // With a percent sign the numbers are deviations from the nominal value. The sign is cut off so
  // that the comparisons below see the plain mode.
  const bool percent = mode.back() == '%';
  if (percent) mode.pop_back();

  std::vector<double> numbers;
  for (; i < f.size(); ++i) {
    double v = 0;
    if (!ParseDeckNumber(f[i], v)) {
      Error(s.at, ".STEP needs numbers, not " + f[i]);
      return false;
    }
    if (std::fabs(v) >= kMostAnalysisValue) {
      Error(s.at, ".STEP's value " + f[i] + " lies beyond what a run can use");
      return false;
    }
    numbers.push_back(v);
  }
  std::vector<double> values;
  if (mode == "LIST") {
    // The length of a list is not bounded here; Plan's limit on the product of the levels catches
    // one that is too long.
    values = numbers;
  } else {
    if (numbers.size() != 3) {
      Error(s.at, ".STEP " + mode + " needs a start, a stop and " + (mode == "LIN" ? "a step" : "its points"));
      return false;
    }
    const double start = numbers[0], stop = numbers[1], third = numbers[2];
    if (mode == "LIN") {
      // The step must point from start to stop: 5 to 1 needs a negative one. Equal start and stop
      // pass with any step but 0 and give one run.
      if (third == 0 || (stop - start) * third < 0) {
        Error(s.at, ".STEP LIN's step " + f[f.size() - 1] + " does not lead from its start to its stop");
        return false;
      }
      // The 1e-9 makes up for rounding: from 0 to 0.3 by 0.1 the quotient is 2.9999999999999996,
      // which floor alone would cut to 2. With it the count is 4: 0, 0.1, 0.2 and 0.3.
      const double count = std::floor((stop - start) / third + 1e-9) + 1;
      // Compared as a double, before the cast: converting a double too large for long long is
      // undefined.
      if (count > static_cast<double>(kMaxSeriesRuns)) {
        Error(s.at, ".STEP would make more than " + std::to_string(kMaxSeriesRuns) + " runs");
        return false;
      }
      // Each value is worked out from the start, not from the one before it, so rounding errors do
      // not add up along the series.
      for (long long k = 0; k < static_cast<long long>(count); ++k) values.push_back(start + static_cast<double>(k) * third);
    } else {
      // The logarithm below needs a positive start and stop, and a stop not below the start makes
      // the count at least 1.
      if (start <= 0 || stop < start || third < 1) {
        Error(s.at, ".STEP " + mode + " needs 0 < start <= stop and at least one point");
        return false;
      }
      const double ratio = mode == "DEC" ? 10 : 2;
      // The third number is points per decade or octave: DEC from 1 to 1000 with 2 points gives 3
      // decades * 2 + 1 = 7 values. The stop itself is run only when it falls on this grid.
      const double count = std::floor(std::log(stop / start) / std::log(ratio) * third + 1e-9) + 1;
      if (count > static_cast<double>(kMaxSeriesRuns)) {
        Error(s.at, ".STEP would make more than " + std::to_string(kMaxSeriesRuns) + " runs");
        return false;
      }
      for (long long k = 0; k < static_cast<long long>(count); ++k) {
        values.push_back(start * std::pow(ratio, static_cast<double>(k) / third));
      }
    }
  }
  // Only a LIST without numbers gets here; the other modes yield at least their start.
  if (values.empty()) {
    Error(s.at, ".STEP gives no value");
    return false;
  }

  RunChange change;
  std::string shown = Upper(name);
  double nominal = 0;  // of a parameter or the temperature, for deviations in percent
  if (parameter) {
    change.target = RunChange::Target::kParameter;
    change.name = Lower(name);
    // A parameter's percentage is turned into a plain value here, because the alterparam command
    // is written without a nominal value to refer to.
    if (percent) {
      bool found = false;
      for (const auto& [n, v] : facts_.parameters) {
        // When a name occurs more than once the last entry decides, also when it is the one that
        // is not numeric. Names are compared with the lower-cased one, so the facts must hold them
        // in lower case.
        if (n == change.name) found = ParseDeckNumber(v, nominal);
      }
      if (!found) {
        Error(s.at, "the parameter " + name + " has no numeric .PARAM value to deviate from");
        return false;
      }
    }
  } else if (EqualsNoCase(name, "TEMP")) {
    change.target = RunChange::Target::kTemperature;
    nominal = NominalTemperature();
  } else if (!ElementProperty(name[0]).empty()) {
    change.target = RunChange::Target::kElement;
    change.name = Lower(name);
    change.property = ElementProperty(name[0]);
    // A value stepped is the part's value, which its model multiplies.
    for (const auto& [element, multiplier] : facts_.elementMultipliers) {
      if (element != change.name) continue;
      // With a multiplier of 1.05, a step to 2000 sets the part to 2100. A step in percent
      // overwrites this factor below, as the value it reads back from the circuit has the
      // multiplier in it already.
      if (!ParseDeckNumber(multiplier, change.factor)) {
        Error(s.at, ".STEP cannot step " + name + ": the multiplier " + multiplier + " of its model is no number");
        return false;
      }
    }
  } else {
    Error(s.at, ".STEP cannot step " + name + ": name a resistor, capacitor, inductor, source, TEMP or PARAM name");
    return false;
  }
  for (double v : values) {
    PlannedRun run;
    RunChange c = change;
    // A part's nominal value is not known here, so its percentage stays a factor on what ngspice
    // reads back. Parameters and the temperature have their nominal value at hand and become plain
    // numbers.
    const bool outright = !percent || c.target == RunChange::Target::kParameter ||
                          c.target == RunChange::Target::kTemperature;
    if (outright) {
      c.fromNominal = false;
      // A temperature of 27 with a step of 10 percent becomes 29.7.
      c.base = percent ? nominal * (1 + v / 100) : v;
    } else {
      c.factor = 1 + v / 100;  // of the value as multiplied
    }
    // The temperature is kept twice: as a change, which becomes a command, and as the run's own
    // text. The label shows the resulting temperature even when the step was in percent.
    if (c.target == RunChange::Target::kTemperature) {
      run.temperature = DeckNumber(c.base);
      run.label = "TEMP=" + FormatC("%g", c.base);
    } else {
      run.label = "STEP " + shown + "=" + (percent ? FormatC("%+g%%", v) : FormatC("%g", v));
    }
    run.changes.push_back(c);
    level.runs.push_back(std::move(run));
  }
  return true;
}

bool SeriesPlanner::TemperatureLevel(const DeckStatement& s, Level& level) {
  for (const std::string& w : SplitDeckFields(s.rest)) {
    double t = 0;
    if (!ParseDeckNumber(w, t)) {
      Error(s.at, ".TEMP needs numbers, not " + w);
      return false;
    }
    PlannedRun run;
    RunChange c;
    c.target = RunChange::Target::kTemperature;
    c.fromNominal = false;
    c.base = t;
    run.changes.push_back(c);
    run.temperature = DeckNumber(t);
    run.label = "TEMP=" + FormatC("%g", t);
    level.runs.push_back(std::move(run));
  }
  // A .TEMP without words returns false with no error, so Plan passes over it.
  return !level.runs.empty();
}

// A tolerance on a model parameter gives one variation, of the model itself. One on a passive
// model's multiplier gives a variation for each device that uses the model, so that each can have
// its own DEV deviation.
bool SeriesPlanner::Variations(const std::string& at, std::vector<Variation>& out) {
  for (const ModelTolerance& t : facts_.tolerances) {
    const bool passive = t.type == "RES" || t.type == "CAP" || t.type == "IND" || t.type == "R" || t.type == "C" ||
                         t.type == "L";
    // The value multiplier of a RES, CAP or IND model varies its devices' values.
    const bool multiplier = passive && t.parameter.size() == 1 && std::string("rcl").find(t.parameter) != std::string::npos;
    if (!multiplier) {
      Variation v;
      v.target = RunChange::Target::kModel;
      v.name = t.model;
      v.property = t.parameter;
      v.label = Upper(t.model) + "." + Upper(t.parameter);
      v.relative = t.dev.set ? t.dev.percent : t.lot.percent;
      // DEV and LOT deviations are added into one number that is either a factor or an offset, so
      // here both need the same unit.
      if ((t.dev.set && t.lot.set && t.dev.percent != t.lot.percent)) {
        Error(t.at, "DEV and LOT of " + v.label + " must both be in percent or both absolute");
        return false;
      }
      // 5 percent becomes 0.05, and the factor 1.05.
      v.scale = v.relative ? 0.01 : 1;
      v.dev = t.dev;
      v.lot = t.lot;
      v.lotKey = v.label;
      out.push_back(v);
      continue;
    }
    double nominal = 1;
    // The nominal value is needed only to turn an absolute tolerance into a fraction, and must not
    // be 0 because it divides.
    const bool absolute = (t.dev.set && !t.dev.percent) || (t.lot.set && !t.lot.percent);
    if (absolute && (!ParseDeckNumber(t.nominal, nominal) || nominal == 0)) {
      Error(t.at, "the tolerance of " + Upper(t.model) + "." + Upper(t.parameter) +
                      " is absolute, but its nominal value " + t.nominal + " is no number");
      return false;
    }
    for (const ModelElement& e : facts_.modelElements) {
      bool uses = false;
      // A device counts as using the model when any of its words is exactly the model's name.
      for (const std::string& w : e.words) uses = uses || w == t.model;
      if (!uses) continue;
      Variation v;
      v.target = RunChange::Target::kElement;
      v.name = e.element;
      v.property = ElementProperty(e.element[0]);
      v.label = Upper(e.element);
      v.relative = true;
      v.dev = t.dev;
      v.lot = t.lot;
      // Percent is of the device's value; an absolute tolerance of the
      // multiplier is relative to the multiplier's nominal value.
      v.scale = 1;
      // An absolute 0.1 on a multiplier of 2 becomes 0.05, the same as 5 percent. As both
      // tolerances end up as fractions, one may be in percent and the other absolute here.
      if (v.dev.set) v.dev.value *= v.dev.percent ? 0.01 : 1 / nominal;
      if (v.lot.set) v.lot.value *= v.lot.percent ? 0.01 : 1 / nominal;
      v.lotKey = t.model;
      out.push_back(v);
    }
  }
  // Also reached when the only tolerances are on multipliers of models that no device uses.
  if (out.empty()) {
    Error(at, "no model parameter of the circuit has a tolerance (DEV or LOT) to vary");
    return false;
  }
  return true;
}

// A draw of a tolerance: uniform within +-value, or Gaussian with value as
// three standard deviations.
double Draw(const Tolerance& t, std::mt19937_64& random) {
  // An unset or zero tolerance takes no number from the generator, so the set tolerances alone
  // determine which numbers the later draws get.
  if (!t.set || t.value == 0) return 0;
  // The shift leaves 53 bits, as many as a double holds exactly, and the divisor is 2^53. The
  // added half keeps u1 above 0, where the logarithm below is finite.
  const double u1 = (static_cast<double>(random() >> 11) + 0.5) / 9007199254740992.0;
  if (!t.gauss) return t.value * (2 * u1 - 1);
  const double u2 = (static_cast<double>(random() >> 11) + 0.5) / 9007199254740992.0;
  // The Box-Muller transform makes a normal deviate from two uniform ones. It is not cut off at
  // the tolerance: about 3 draws in 1000 lie beyond it.
  return t.value / 3 * std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846 * u2);
}


// The runs draw from one generator in turn, so with the same seed and tolerances a longer series
// begins with the runs of a shorter one.
bool SeriesPlanner::MonteCarloLevel(const DeckStatement& s, Level& level) {
  const std::vector<std::string> f = SplitDeckFields(s.rest);
  int runs = 0;
  if (f.empty() || !ParseInt(f[0], runs) || runs < 1) {
    Error(s.at, ".MC needs its number of runs");
    return false;
  }
  if (static_cast<std::size_t>(runs) > kMaxSeriesRuns) {
    Error(s.at, ".MC asks for more than " + std::to_string(kMaxSeriesRuns) + " runs");
    return false;
  }
  long long seed = 0;
  std::string unused;
  for (std::size_t i = 1; i < f.size(); ++i) {
    // SEED counts only with a word after it; as the last word it ends up among the unused ones.
    if (EqualsNoCase(f[i], "SEED") && i + 1 < f.size()) {
      seed = StrToLL(f[++i]);
      continue;
    }
    unused += (unused.empty() ? "" : " ") + f[i];
  }
  if (!unused.empty()) Warning(s.at, ".MC's words " + unused + " are not used by the XSPICE engine");
  std::vector<Variation> variations;
  if (!Variations(s.at, variations)) return false;
  // A missing seed, 0 or a negative one asks for a random seed. The mask and the added 1 keep it
  // between 1 and 2^31, so that the seed given in the note is never itself read as a missing one.
  if (seed <= 0) {
    std::random_device device;
    seed = static_cast<long long>(device() & 0x7fffffff) + 1;
  }
  series_.notes.push_back("Monte Carlo runs with seed " + std::to_string(seed) +
                          " (.MC " + std::to_string(runs) + " SEED=" + std::to_string(seed) + " repeats them)");
  std::mt19937_64 random(static_cast<std::uint64_t>(seed));
  for (int r = 1; r <= runs; ++r) {
    PlannedRun run;
    run.label = "MC " + std::to_string(r);
    // The first run gets no changes and takes no random numbers: it is the nominal circuit.
    if (r > 1) {
      std::map<std::string, double> lots;
      for (const Variation& v : variations) {
        // One LOT deviation is drawn per key and run, all of them before the first DEV draw.
        // Changing the order of these draws would make a known seed give other runs.
        if (v.lot.set && !lots.count(v.lotKey)) lots[v.lotKey] = Draw(v.lot, random) * (v.relative ? v.scale : 1);
      }
      for (const Variation& v : variations) {
        // Two resistors of one model with a LOT draw of 0.03 and DEV draws of 0.01 and -0.02 get
        // the factors 1.04 and 1.01.
        const double d = Draw(v.dev, random) * (v.relative ? v.scale : 1) + (v.lot.set ? lots[v.lotKey] : 0);
        AddChange(run.changes, v.Change(d));
      }
    }
    level.runs.push_back(std::move(run));
  }
  return true;
}

bool SeriesPlanner::WorstCaseLevel(const DeckStatement& s, Level& level) {
  // By default the nominal run and all corners are run. CORNERS drops the nominal run; NOCORNER
  // replaces the corners by runs with one quantity at a limit. For 3 quantities that makes 9, 8 or
  // 7 runs.
  bool nominal = true, corners = true, alone = false;
  std::string unused;
  for (const std::string& w : SplitDeckFields(s.rest)) {
    if (EqualsNoCase(w, "CORNERS")) {
      nominal = false;
    } else if (EqualsNoCase(w, "NOCORNER")) {
      corners = false;
      alone = true;
    } else {
      unused += (unused.empty() ? "" : " ") + w;
    }
  }
  if (!unused.empty()) Warning(s.at, ".WC's words " + unused + " are not used by the XSPICE engine");
  std::vector<Variation> variations;
  if (!Variations(s.at, variations)) return false;
  // A parameter's limits: its DEV and LOT tolerances together.
  std::vector<double> limits;
  for (const Variation& v : variations) {
    // A DEV of 5 percent with a LOT of 2 percent gives a limit of 0.07.
    limits.push_back(((v.dev.set ? v.dev.value : 0) + (v.lot.set ? v.lot.value : 0)) * (v.relative ? v.scale : 1));
  }
  // Checked before the corners are counted out, which also keeps the shift below within the width
  // of size_t. NOCORNER needs only two runs per quantity and is not held to this.
  if (corners && variations.size() > kMaxCornerParameters) {
    Error(s.at, "the worst case corners of " + std::to_string(variations.size()) +
                    " toleranced parameters would need 2^" + std::to_string(variations.size()) +
                    " runs: at most " + std::to_string(kMaxCornerParameters) +
                    " parameters can be run, or use .WC NOCORNER");
    return false;
  }
  // Signs has one entry per variation: -1 or 1 puts it at that limit, 0 leaves it nominal and adds
  // no change.
  auto runWith = [&](const std::string& label, const std::vector<int>& signs) {
    PlannedRun run;
    run.label = label;
    for (std::size_t i = 0; i < variations.size(); ++i) {
      if (signs[i] != 0) AddChange(run.changes, variations[i].Change(signs[i] * limits[i]));
    }
    level.runs.push_back(std::move(run));
  };
  const std::size_t n = variations.size();
  if (nominal) runWith("WC nominal", std::vector<int>(n, 0));
  if (corners) {
    for (std::size_t corner = 0; corner < (std::size_t{1} << n); ++corner) {
      std::vector<int> signs(n);
      std::string label = "WC";
      for (std::size_t i = 0; i < n; ++i) {
        // Bit i of the corner's number is the sign of variation i: with R1 and R2, corner 1 is "WC
        // R1+ R2-".
        signs[i] = (corner >> i) & 1 ? 1 : -1;
        label += " " + variations[i].label + (signs[i] > 0 ? "+" : "-");
      }
      runWith(label, signs);
    }
  }
  if (alone) {
    for (std::size_t i = 0; i < n; ++i) {
      for (int sign : {-1, 1}) {
        std::vector<int> signs(n, 0);
        signs[i] = sign;
        runWith("WC " + variations[i].label + (sign > 0 ? "+" : "-"), signs);
      }
    }
  }
  return true;
}

// Collects the levels, then builds their product, starting from a single run without changes. A
// deck with no series statement therefore still gets one run.
RunSeries SeriesPlanner::Plan() {
  std::vector<Level> levels;
  const DeckStatement* monteCarlo = nullptr;
  const DeckStatement* worstCase = nullptr;
  for (const DeckStatement& s : facts_.statements) {
    Level level;
    if (s.keyword == ".STEP") {
      if (!StepLevel(s, level)) continue;
    } else if (s.keyword == ".TEMP") {
      if (!TemperatureLevel(s, level)) continue;
    } else if (s.keyword == ".MC" || s.keyword == ".WC") {
      // Refers to the pointer of the statement's own kind, so that the assignment below fills the
      // right one. A second statement of either kind is an error, as is one of each.
      const DeckStatement*& seen = s.keyword == ".MC" ? monteCarlo : worstCase;
      if (seen || (s.keyword == ".MC" ? worstCase : monteCarlo)) {
        Error(s.at, "a run series takes one .MC or .WC statement");
        continue;
      }
      // Only remembered here: its level must come after those of statements further down the deck.
      seen = &s;
      continue;
    } else {
      continue;
    }
    levels.push_back(std::move(level));
  }
  if (!facts_.alters.empty()) {
    Level level;
    level.runs.push_back(PlannedRun{"ALTER 0 (as written)", {}, std::string(), {}});
    for (std::size_t b = 0; b < facts_.alters.size(); ++b) {
      const AlterBlock& block = facts_.alters[b];
      PlannedRun run;
      run.label = Label("ALTER " + std::to_string(b + 1), block.title);
      run.deckLines.push_back(".param qvalter=" + std::to_string(b + 1));
      run.deckLines.insert(run.deckLines.end(), block.lines.begin(), block.lines.end());
      level.runs.push_back(std::move(run));
    }
    // Put first, hence outermost: all runs of one altered circuit follow each other.
    levels.insert(levels.begin(), std::move(level));
  }
  // Monte Carlo and worst case runs come innermost.
  if (monteCarlo || worstCase) {
    Level level;
    if (monteCarlo ? MonteCarloLevel(*monteCarlo, level) : WorstCaseLevel(*worstCase, level)) {
      levels.push_back(std::move(level));
    }
  }
  // A level that failed is missing from levels, so the product must not be built after an error.
  if (HasEngineErrors(series_.messages)) return series_;

  std::vector<PlannedRun> runs(1);
  for (const Level& level : levels) {
    // Checked before each multiplication, so that an oversized series is never built.
    if (runs.size() * level.runs.size() > kMaxSeriesRuns) {
      series_.messages.push_back({EngineMessageKind::Error, "the run series would make more than " +
                                                                std::to_string(kMaxSeriesRuns) + " runs"});
      return series_;
    }
    std::vector<PlannedRun> next;
    for (const PlannedRun& outer : runs) {
      for (const PlannedRun& inner : level.runs) {
        // The inner level varies fastest: three steps and two temperatures give six runs, both
        // temperatures of the first step coming first.
        PlannedRun run = outer;
        run.label = Label(outer.label, inner.label);
        for (const RunChange& c : inner.changes) AddChange(run.changes, c);
        run.deckLines.insert(run.deckLines.end(), inner.deckLines.begin(), inner.deckLines.end());
        // The innermost temperature wins, in agreement with AddChange, where a later outright
        // value replaces the earlier base.
        if (!inner.temperature.empty()) run.temperature = inner.temperature;
        next.push_back(std::move(run));
      }
    }
    runs = std::move(next);
  }
  for (PlannedRun& run : runs) {
    // Fills in the text only. No change is added, so RunChangeCommands writes no temperature
    // option for such a run.
    if (run.temperature.empty()) run.temperature = DeckNumber(NominalTemperature());
  }
  series_.runs = std::move(runs);
  return series_;
}

}  // namespace

RunSeries PlanRunSeries(const DeckRunFacts& facts) {
  SeriesPlanner planner(facts);
  return planner.Plan();
}

std::vector<std::string> RunChangeCommands(const PlannedRun& run) {
  std::vector<std::string> lines;
  auto value = [](const RunChange& c, const std::string& nominal) {
    // A value set outright is worked out here; one relative to the nominal becomes an expression
    // that ngspice evaluates, the nominal times the factor plus the offset.
    if (!c.fromNominal) return DeckNumber(c.base * c.factor + c.offset);
    return nominal + "*" + DeckNumber(c.factor) + "+" + DeckNumber(c.offset);
  };
  bool parameters = false;
  for (const RunChange& c : run.changes) {
    if (c.target != RunChange::Target::kParameter) continue;
    // The empty nominal is never used, as StepLevel, the one source of parameter changes, sets
    // them outright.
    lines.push_back("alterparam " + c.name + " = " + value(c, std::string()));
    parameters = true;
  }
  // A changed parameter takes effect when the circuit is read again, which
  // undoes every other change: those come after it.
  if (parameters) lines.push_back("reset");
  int nominals = 0;
  for (const RunChange& c : run.changes) {
    if (c.target != RunChange::Target::kElement && c.target != RunChange::Target::kModel) continue;
    std::string nominal;
    if (c.fromNominal) {
      // Each change reads its nominal value into a vector of its own just before altering it.
      // Coming after the reset, it sees the value that the changed parameters give.
      nominal = "qvnominal" + std::to_string(++nominals);
      lines.push_back("let " + nominal + " = @" + c.name + "[" + c.property + "]");
    }
    if (c.target == RunChange::Target::kModel) {
      lines.push_back("altermod " + c.name + " " + c.property + " = " + value(c, nominal));
    } else if (c.property == "dc") {
      lines.push_back("alter " + c.name + " dc = " + value(c, nominal));
    } else {
      lines.push_back("alter " + c.name + " = " + value(c, nominal));
    }
  }
  for (const RunChange& c : run.changes) {
    // Temperature changes are always outright too, so they need no nominal value.
    if (c.target == RunChange::Target::kTemperature) lines.push_back("option temp = " + value(c, std::string()));
  }
  return lines;
}

}  // namespace qv
