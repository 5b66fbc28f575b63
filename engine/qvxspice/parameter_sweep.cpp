/*
 * Turns a .DC statement that sweeps a parameter into control lines, and the many small plots these
 * lines leave back into a single plot. PlanParameterSweep comes first and expands each sweep into
 * its list of values. ParameterSweepCommands loops over those lists, and after the run
 * JoinParameterSweep uses them again to count the plots and label the rows, so both need the same
 * unchanged plan. A plot is matched to its parameter value by its place in the file alone: the
 * outer sweep moves slowly and the inner one fast, and the loops of both functions must agree on
 * that.
 */
#include "engine/qvxspice/parameter_sweep.h"

#include <cmath>
#include <cstring>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/c_locale.h"
#include "common/text_lines.h"
#include "engine/qvxspice/deck_check.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

// Each value of the parameter reads the circuit again: beyond this many the
// run would take too long to be meant.
constexpr std::size_t kMaxSweepPoints = 10000;

// One sweep's words from f[i] on: [LIN] [PARAM] name start stop step.
bool ReadSweep(const std::vector<std::string>& f, std::size_t& i, ParameterSweep::Sweep& sweep, std::string& error) {
  if (i < f.size() && EqualsNoCase(f[i], "LIN")) ++i;
  if (i < f.size() && (EqualsNoCase(f[i], "DEC") || EqualsNoCase(f[i], "OCT") || EqualsNoCase(f[i], "LIST"))) {
    error = "a DC sweep of a parameter goes in linear steps: give a start, a stop and a step";
    return false;
  }
  if (i < f.size() && EqualsNoCase(f[i], "PARAM")) {
    sweep.parameter = true;
    ++i;
  }
  // Four words are needed from i on; checking here keeps the reads of f[i] to f[i + 3] inside the
  // list.
  if (i + 4 > f.size()) {
    error = ".DC needs a name, a start, a stop and a step for each sweep";
    return false;
  }
  sweep.name = f[i];
  sweep.start = f[i + 1];
  sweep.stop = f[i + 2];
  sweep.step = f[i + 3];
  double limits[3];
  error = DcSweepFault(sweep.name, sweep.start, sweep.stop, sweep.step, true, limits);
  if (!error.empty()) return false;
  const double start = limits[0], stop = limits[1], step = limits[2];
  // The 1e-9 keeps the stop value when the division falls just short of a whole number: 0 to 0.3
  // by 0.1 divides to slightly less than 3, which would floor to 2 and lose the last point. With
  // it the count is 3 + 1 = 4. For 1K 10K 1K it is 9 + 1 = 10.
  const double count = std::floor((stop - start) / step + 1e-9) + 1;
  // Compared as a double, before the cast to an integer and before any value is stored, so a tiny
  // step cannot overflow the cast or fill the memory.
  if (count > static_cast<double>(kMaxSweepPoints)) {
    error = ".DC of a parameter would run more than " + std::to_string(kMaxSweepPoints) + " points";
    return false;
  }
  // Each value is computed from the start instead of by adding the step again and again, so
  // rounding errors do not pile up along the sweep.
  for (long long k = 0; k < static_cast<long long>(count); ++k) sweep.values.push_back(start + static_cast<double>(k) * step);
  // Moves past this sweep's words, so that the caller sees by i whether a second sweep follows.
  i += 4;
  return true;
}

// The commands that set a sweep to value: a parameter through the run's
// changes (read with the circuit), the others after it is read.
void SetSweep(const ParameterSweep::Sweep& sweep, double value, PlannedRun& run, std::vector<std::string>& after) {
  // The PARAM flag decides before the name does, so a parameter called TEMP or R1 is still changed
  // as a parameter. Its change goes behind those the run already has.
  if (sweep.parameter) {
    RunChange c;
    c.target = RunChange::Target::kParameter;
    c.name = Lower(sweep.name);
    c.fromNominal = false;
    c.base = value;
    run.changes.push_back(c);
  } else if (EqualsNoCase(sweep.name, "TEMP")) {
    after.push_back("option temp = " + DeckNumber(value));
  } else if (AsciiUpper(sweep.name[0]) == 'R') {
    // A resistor's main value is altered without naming a property, while a source below needs its
    // dc value named.
    after.push_back("alter " + Lower(sweep.name) + " = " + DeckNumber(value));
  } else {
    after.push_back("alter " + Lower(sweep.name) + " dc = " + DeckNumber(value));
  }
}

// One plot of a binary raw file of real values.
struct SweepPlot {
  std::vector<std::string> header;  // the lines before the variables that the joined plot keeps
  std::vector<std::pair<std::string, std::string>> variables;  // name and type
  long long points = 0;
  // Stored point after point, each point holding one double for every variable in the order of the
  // variables list.
  std::string values;  // points * variables doubles
};

// Reads the plots that were appended one after another. Each has a text header up to "Binary:" and
// then raw bytes, which are skipped by their computed length, since they may contain newline bytes
// or text that looks like a header.
bool ReadSweepPlots(const std::string& text, std::vector<SweepPlot>& plots, std::string& error) {
  std::size_t at = 0;
  while (at < text.size()) {
    SweepPlot plot;
    long long count = -1;
    bool binary = false;
    while (at < text.size() && !binary) {
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos) break;
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      const std::size_t colon = line.find(':');
      const std::string value =
          colon == std::string::npos ? std::string() : std::string(TrimSpace(std::string_view(line).substr(colon + 1)));
      // Only these two lines are kept; JoinParameterSweep writes the plot name, the flags and the
      // counts anew for the joined plot.
      if (StartsWithNoCase(line, "Title:") || StartsWithNoCase(line, "Date:")) {
        plot.header.push_back(line);
      } else if (StartsWithNoCase(line, "Flags:") && value.find("complex") != std::string::npos) {
        error = "a complex plot in the sweep";
        return false;
      } else if (StartsWithNoCase(line, "No. Variables:")) {
        count = AtoI(value);
      } else if (StartsWithNoCase(line, "No. Points:")) {
        plot.points = StrToLL(value);
      } else if (StartsWithNoCase(line, "Variables:")) {
        for (long long v = 0; v < count; ++v) {
          const std::size_t next = text.find('\n', at);
          if (next == std::string::npos) break;
          const std::vector<std::string> w = SplitDeckFields(text.substr(at, next - at));
          at = next + 1;
          // The words are index, name and type. A line with fewer is not stored, so the comparison
          // with count below then rejects the plot.
          if (w.size() >= 3) plot.variables.emplace_back(w[1], w[2]);
        }
      } else if (StartsWithNoCase(line, "Binary:")) {
        binary = true;
      }
    }
    // Text without a "Binary:" line ends the reading without an error; a plot missing because of
    // it shows up in JoinParameterSweep's count.
    if (!binary) break;
    // count starts at -1, so a header that never gave the number of variables is refused here too.
    if (count <= 0 || static_cast<long long>(plot.variables.size()) != count || plot.points < 0) {
      error = "a damaged plot in the sweep";
      return false;
    }
    // Eight bytes a double: an operating point of 5 variables takes 1 * 5 * 8 = 40 bytes.
    const std::size_t bytes = static_cast<std::size_t>(plot.points) * plot.variables.size() * 8;
    if (bytes > text.size() - at) {
      error = "values cut short in the sweep";
      return false;
    }
    plot.values = text.substr(at, bytes);
    at += bytes;
    plots.push_back(std::move(plot));
  }
  return true;
}

// Copies the double's bytes in the machine's own order, so that they can stand between values
// taken unchanged from ngspice's file.
void AppendDouble(std::string& out, double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

}  // namespace

// Looks at every word, since PARAM may belong to the second sweep: "V1 0 5 1 PARAM RV 1K 2K 1K"
// counts as well.
bool DcSweepsParameter(const std::string& rest) {
  for (const std::string& w : SplitDeckFields(rest)) {
    if (EqualsNoCase(w, "PARAM")) return true;
  }
  return false;
}

bool PlanParameterSweep(const DeckStatement& s, ParameterSweep& sweep, std::vector<EngineMessage>& messages) {
  sweep = ParameterSweep();
  sweep.at = s.at;
  const std::vector<std::string> f = SplitDeckFields(s.rest);
  std::size_t i = 0;
  std::string error;
  bool read = ReadSweep(f, i, sweep.inner, error);
  if (read && i < f.size()) {
    sweep.nested = true;
    read = ReadSweep(f, i, sweep.outer, error);
    // read stays true here although there is an error, which is why the checks below test both.
    if (read && i < f.size()) error = ".DC takes two sweeps at most";
  }
  // At least one of the two sweeps must be a parameter. ParameterSweepCommands relies on this:
  // when the inner sweep is none, it takes the outer one to be there and to be the parameter.
  if (read && error.empty() && !sweep.inner.parameter && !(sweep.nested && sweep.outer.parameter)) {
    error = ".DC sweeps no parameter";
  }
  // ReadSweep limits each sweep alone; this limits the product, so 200 by 100 points (20000) is
  // refused. The inner points count even when ngspice's own dc runs them in one go.
  if (read && error.empty() && sweep.inner.values.size() * (sweep.nested ? sweep.outer.values.size() : 1) > kMaxSweepPoints) {
    error = ".DC of a parameter would run more than " + std::to_string(kMaxSweepPoints) + " points";
  }
  if (!error.empty()) {
    messages.push_back({EngineMessageKind::Error, s.at + ": " + error});
    return false;
  }
  return true;
}

std::vector<std::string> ParameterSweepCommands(const ParameterSweep& sweep, const PlannedRun& run,
                                                const std::string& file) {
  // Makes each write add its plot to the file; without it every point would replace the one
  // before.
  std::vector<std::string> lines{"set appendwrite"};
  // Gives a sweep that is not nested one pass of the outer loop. The 0 itself is not used, as the
  // outer sweep is set only when there is one.
  const std::vector<double> once{0};
  const std::vector<double>& outer = sweep.nested ? sweep.outer.values : once;
  // Adds the lines of one analysis. The run's changes come first and the alter and temperature
  // lines after them, because reading the circuit again would undo those. The plot is destroyed
  // once written, so that plots do not gather in memory.
  auto point = [&](PlannedRun& r, const std::vector<std::string>& after, const std::string& analysis) {
    const std::vector<std::string> changes = RunChangeCommands(r);
    lines.insert(lines.end(), changes.begin(), changes.end());
    lines.insert(lines.end(), after.begin(), after.end());
    lines.insert(lines.end(), {analysis, "write " + file, "destroy $curplot"});
  };
  for (double o : outer) {
    if (sweep.inner.parameter) {
      for (double v : sweep.inner.values) {
        // A fresh copy for each point, or the changes of earlier values would stay in the list and
        // grow with every pass.
        PlannedRun r = run;
        std::vector<std::string> after;
        SetSweep(sweep.inner, v, r, after);
        if (sweep.nested) SetSweep(sweep.outer, o, r, after);
        point(r, after, "op");
      }
    } else {
      PlannedRun r = run;
      std::vector<std::string> after;
      SetSweep(sweep.outer, o, r, after);
      // One dc run for each outer value, with the limits as the statement wrote them: "V1 0 5 1
      // PARAM RV 1K 2K 1K" gives two runs of six points.
      point(r, after,
            "dc " + Lower(sweep.inner.name) + " " + sweep.inner.start + " " + sweep.inner.stop + " " +
                sweep.inner.step);
    }
  }
  return lines;
}

std::string JoinParameterSweep(const ParameterSweep& sweep, const std::string& file, const std::string& merged) {
  std::string text;
  if (!ReadFileText(file, text)) return "the simulator wrote no data of the sweep";
  std::vector<SweepPlot> plots;
  std::string error;
  if (!ReadSweepPlots(text, plots, error)) return error;
  const std::size_t outer = sweep.nested ? sweep.outer.values.size() : 1;
  // With a parameter inside, every point is a plot of its own: 10 inner and 3 outer values make
  // 30. With a source inside, each outer value makes one plot, here 3.
  const std::size_t expected = sweep.inner.parameter ? sweep.inner.values.size() * outer : outer;
  if (plots.size() != expected) {
    return "the sweep gave " + std::to_string(plots.size()) + " of its " + std::to_string(expected) + " points";
  }
  std::string values;
  long long points = 0;
  for (std::size_t j = 0; j < plots.size(); ++j) {
    const SweepPlot& p = plots[j];
    // The joined plot has one variable list for all its rows, so a plot with other names, types or
    // order would put values under the wrong heading.
    if (p.variables != plots[0].variables) return "the points of the sweep gave different vectors";
    if (!sweep.inner.parameter) {
      values += p.values;
      points += p.points;
      continue;
    }
    // Each operating point becomes a row with the parameter's value before it.
    AppendDouble(values, sweep.inner.values[j % sweep.inner.values.size()]);
    // Takes one row only, the operating point's single point. The value before it is picked by j
    // modulo the inner count, as the inner sweep runs fastest: with 3 inner values, plot j = 4
    // gets value 1, the second.
    values += p.values.substr(0, p.variables.size() * 8);
    ++points;
  }
  std::vector<std::pair<std::string, std::string>> variables = plots[0].variables;
  // The new variable goes first, because the first variable is the plot's scale and each row above
  // begins with the parameter's value.
  if (sweep.inner.parameter) variables.insert(variables.begin(), {Lower(sweep.inner.name), "notype"});
  std::string out;
  for (const std::string& line : plots[0].header) out += line + "\n";
  out += "Plotname: DC transfer characteristic\nFlags: real\n";
  out += "No. Variables: " + std::to_string(variables.size()) + "\n";
  out += "No. Points: " + std::to_string(points) + "\n";
  out += "Variables:\n";
  for (std::size_t v = 0; v < variables.size(); ++v) {
    out += "\t" + std::to_string(v) + "\t" + variables[v].first + "\t" + variables[v].second + "\n";
  }
  out += "Binary:\n";
  out += values;
  std::string reason;
  if (!WriteFileAtomically(merged, out, WriteSafety::Replaced, &reason)) return "cannot write " + merged + ": " + reason;
  return std::string();
}

}  // namespace qv
