/*
 * Copies axis settings into working tables, lets a dialog edit them, and writes the changed ones
 * back. Each command fills its table, runs the dialog, applies the table and redraws; after Cancel
 * nothing is applied, so the axes stay as they were. Both tables number the axes alike, with 0 for
 * X and k for the left Y axis of plot k. A log axis keeps its data range and limits as exponents
 * while the limits table holds plain values, so filling and applying convert in opposite
 * directions.
 */
#include "viewer/plot/axis_dialogs.h"

#include <algorithm>
#include <cmath>

#include "common/checked_number.h"
#include "common/utf8_text.h"
#include "viewer/data/viewer_messages.h"
#include "viewer/plot/plot_axes.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/plot_units.h"

namespace qv::viewer {
namespace {

AxisDialogUi* gAxisUi = nullptr;

// The bound is kMaxPlots and not the number of plots shown, so FillAxisLimitsTable gets a record
// for its disabled rows too.
AxisRecord* AxisOfEntry(int index) {
  if (index == 0) return &Plots().gGraphInfo.bottomAxis;
  if (index >= 1 && index <= kMaxPlots) return &Plots().gPlots[index - 1].leftAxis;
  return nullptr;
}

std::string Cut(const std::string& text, std::size_t max) { return text.size() > max ? text.substr(0, max) : text; }

constexpr double kUnset = 9.99e299;

// A threshold on the magnitude, so large negative values count as unset as well.
bool Unset(double v) { return std::fabs(v) >= kUnset; }

// The number of ticks that limits and a step give.
long TickCount(bool log, double low, double high, double step) {
  if (log) {
    // Log10 needs positive limits; the 0 returned here fails the minimum of one tick in
    // ReadAxisLimits.
    if (!(low > 0) || !(high > 0)) return 0;
    // Counts decades from the one that holds the low limit: 20 to 1000 gives 3 - 1 = 2.
    return qv::CheckedRoundLong(std::log10(high) - std::floor(std::log10(low)));
  }
  if (!(step > 0)) return 0;
  double n = (high - low) / step;
  // Such a quotient might not fit a long, so a fixed huge count is returned, which ReadAxisLimits
  // rejects as too many ticks.
  if (!std::isfinite(n) || std::fabs(n) > 1e9) return 1000000000L;
  return std::lround(n);
}

}  // namespace

AxisDialogUi* SetAxisDialogUi(AxisDialogUi* ui) {
  AxisDialogUi* old = gAxisUi;
  gAxisUi = ui;
  return old;
}

void FillAxisOptionsTable(AxisOptionsTable* table) {
  table->entries.clear();
  const int axes = 1 + std::clamp(Plots().gGraphInfo.plotCount, 0, kMaxPlots);
  for (int i = 0; i < axes; ++i) {
    const AxisRecord* a = AxisOfEntry(i);
    AxisOptionsEntry e;
    e.logFlag = a->logFlag != 0 ? 1 : 0;
    e.unitMode = a->unitMode;
    // Labelling is one setting for the whole graph, repeated in each entry.
    e.labelling = Plots().gGraphInfo.tickSuffixMode != 0 ? 1 : 0;
    e.factor.value = a->unitFactor;
    e.unitScale = a->unitScale;
    e.unitName = a->unitName;
    e.caption = a->caption.text;
    table->entries.push_back(e);
  }
}

std::string AxisOptionsListLine(int index, const AxisOptionsEntry& entry) {
  std::string name = index == 0 ? "X bottom" : "Y plot " + std::to_string(index);
  std::string line = name + ": " + entry.caption;
  // 33 bytes and three dots make 36. The cut falls between characters, so a line with multi-byte
  // characters may come out shorter.
  if (line.size() > 36) line = std::string(qv::CutAtCharacter(line, 33)) + "...";
  return line;
}

void StoreAxisOptionsEdits(AxisOptionsEntry* e, const AxisOptionsEdits& edits) {
  if (!e->marked) return;
  if (edits.captionModified) e->caption = Cut(edits.caption, 63);
  e->logFlag = edits.logFlag;
  e->unitName = Cut(edits.unitName, 15);
  e->unitMode = edits.unitMode;
  e->labelling = edits.labelling;
  // Cut before comparing, because the stored scale is cut too and a longer text would otherwise
  // always look changed.
  const std::string scale = Cut(edits.unitScale, 7);
  if (edits.factorEdited || scale != e->unitScale) {
    if (edits.factorEdited) e->factor.value = edits.factor;
    e->unitScale = scale;
    // Overrides the mode stored above: a new scale or factor makes the unit the user's own, even
    // if automatic was selected.
    e->unitMode = kUnitUser;
  }
  e->changed = true;
  // The entry stays changed for ApplyAxisOptions, but is not stored again until it is marked anew.
  e->marked = false;
}

void ApplyAxisOptions(const AxisOptionsTable& table) {
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    const AxisOptionsEntry& e = table.entries[i];
    AxisRecord* a = AxisOfEntry(static_cast<int>(i));
    if (!e.changed || !a) continue;
    // Must precede the copy, which would make the two texts equal.
    if (e.caption != a->caption.text) a->caption.byUser = true;
    CopyField(a->caption.text, e.caption);
    // Limits of one scale mean something else on the other: 1 to 3 on a log axis stands for 10 to
    // 1000. They therefore no longer count as set.
    if ((a->logFlag != 0) != (e.logFlag != 0)) a->limitsSet = 0;
    a->logFlag = e.logFlag;
    a->unitMode = e.unitMode;
    // An unset or zero factor keeps the axis's old one.
    if (!Unset(e.factor.value) && e.factor.value != 0) a->unitFactor = e.factor.value;
    CopyField(a->unitName, e.unitName);
    CopyField(a->unitScale, e.unitScale);
    // Shared by all axes, so the last changed entry decides.
    Plots().gGraphInfo.tickSuffixMode = e.labelling;
  }
}

// For example, row 3, field 2 gives 107 + 10 + 2 = 119. Id 106 belongs to no row.
int AxisLimitsControl(int row, int field) { return row == 0 ? 101 + field : 107 + 5 * (row - 1) + field; }

void FillAxisLimitsTable(AxisLimitsTable* table) {
  for (int row = 0; row <= kMaxPlots; ++row) {
    AxisLimitsRow& r = table->rows[row];
    r = AxisLimitsRow{};
    const AxisRecord* a = AxisOfEntry(row);
    r.enabled = row == 0 || row <= Plots().gGraphInfo.plotCount;
    r.log = a->logFlag != 0;
    const double values[5] = {a->dataMin, a->dataMax, a->low, a->high, a->step};
    for (int f = 0; f < 5; ++f) {
      NumberField& field = r.fields[f];
      field.controlId = AxisLimitsControl(row, f);
      field.digits = 5;
      field.changed = 0;
      double v = values[f];
      // An exponent of 3 is shown as 1000. The step, field 4, is not converted.
      if (r.log && f < 4) v = std::pow(10.0, v);
      field.value = r.enabled ? v : kUnset;
    }
    r.divisions = a->divisions;
  }
}

void ShowAxisLimits(FieldDialog& dialog, AxisLimitsTable* table) {
  for (AxisLimitsRow& r : table->rows) {
    if (!r.enabled) continue;
    for (int f = 0; f < 5; ++f) {
      // The step of a log axis comes from LogAxisLimits, so its box is neither shown nor read.
      if (r.log && f == 4) continue;
      ShowNumberField(dialog, &r.fields[f]);
    }
  }
}

int ReadAxisLimits(FieldDialog& dialog, AxisLimitsTable* table) {
  for (int row = 0; row <= kMaxPlots; ++row) {
    AxisLimitsRow& r = table->rows[row];
    if (!r.enabled) continue;
    for (int f = 0; f < 5; ++f) {
      if (r.log && f == 4) continue;
      // A failed OK keeps every box counted as edited: the next OK takes all
      // that was typed since the dialog opened.
      if (ReadNumberFieldEx(dialog, &r.fields[f], false) < 0) return r.fields[f].controlId;
    }
    const double dataMin = r.fields[0].value, dataMax = r.fields[1].value;
    const double low = r.fields[2].value, high = r.fields[3].value, step = r.fields[4].value;
    const bool x = row == 0;
    // Checked only when both ends are set; equal ends pass.
    if (!Unset(dataMin) && !Unset(dataMax) && dataMax < dataMin) {
      if (x)
        InfoBox("Invalid X data range specified");
      else
        ErrorBox(0, "Invalid Y%d data range specified", row);
      return r.fields[0].controlId;
    }
    // Written as a negation so that a NaN limit fails too; the spacing test below works the same
    // way.
    if (!(high > low)) {
      if (x)
        InfoBox("Invalid X axis limits specified");
      else
        ErrorBox(0, "Invalid Y%d axis limits specified", row);
      return r.fields[2].controlId;
    }
    if (!r.log && !(step > 0)) {
      if (x)
        InfoBox("Invalid X tick spacing specified");
      else
        ErrorBox(0, "Y%d tick spacing is zero or negative", row);
      return r.fields[4].controlId;
    }
    long ticks = TickCount(r.log, low, high, step);
    // For example, 0 to 10 with a spacing of 0.05 would need 200 ticks and is refused.
    if (ticks < 1 || ticks > 100) {
      if (x)
        InfoBox("Too many X ticks: \ninvalid limits or spacing specified");
      else
        ErrorBox(0, "Too many Y%d ticks: \ninvalid limits or spacing specified", row);
      // A log axis has no spacing box in use, so the focus goes to its low limit.
      return r.fields[r.log ? 2 : 4].controlId;
    }
    r.divisions = static_cast<int>(ticks);
  }
  return 0;
}

bool ApplyAxisLimits(const AxisLimitsTable& table) {
  bool rangeWithoutLimits = false;
  for (int row = 0; row <= kMaxPlots; ++row) {
    const AxisLimitsRow& r = table.rows[row];
    AxisRecord* a = AxisOfEntry(row);
    if (!r.enabled || !a) continue;
    // Turns a typed value back into the axis's own form: 1000 becomes 3 on a log axis.
    auto stored = [&](int f) { return r.log ? SafeLog10(r.fields[f].value) : r.fields[f].value; };
    if (r.fields[0].changed) {
      a->dataMin = stored(0);
      a->rangeSet = 1;
    }
    if (r.fields[1].changed) {
      a->dataMax = stored(1);
      a->rangeSet = 1;
    }
    bool limits = false;
    if (r.fields[2].changed) {
      a->low = stored(2);
      limits = true;
    }
    if (r.fields[3].changed) {
      a->high = stored(3);
      limits = true;
    }
    if (!r.log && r.fields[4].changed) {
      a->step = r.fields[4].value;
      limits = true;
    }
    // Editing any one of low, high or step fixes the axis, with the tick count that ReadAxisLimits
    // worked out.
    if (limits) {
      a->limitsSet = 1;
      a->divisions = r.divisions;
      if (r.log) {
        // Takes the exponents and returns a matching set of limits, step and divisions, replacing
        // the count stored just above.
        LogLimits l = LogAxisLimits(false, a->low, a->high);
        a->low = l.low;
        a->high = l.high;
        a->divisions = l.divisions;
        a->logStart = l.logStart;
        a->step = l.step;
      }
    }
    // Tests the axis's flags and not this dialog's edits, so a data range set earlier counts as
    // well.
    if (a->rangeSet && !a->limitsSet) rangeWithoutLimits = true;
  }
  return rangeWithoutLimits;
}

void AxisOptionsCommand() {
  if (!gAxisUi) return;
  AxisOptionsTable table;
  FillAxisOptionsTable(&table);
  if (!gAxisUi->RunAxisOptions(table)) return;
  ApplyAxisOptions(table);
  InitCursorMarks();
  PlotSetup();
}

void AxisLimitsCommand() {
  if (!gAxisUi) return;
  AxisLimitsTable table;
  FillAxisLimitsTable(&table);
  if (!gAxisUi->RunAxisLimits(table)) return;
  // The limits are applied before the question is asked, so they stay whatever the answer; any
  // answer but 1 only updates the unit scales and redraws.
  if (ApplyAxisLimits(table) && AskQuestionBox(0, "Auto update axes limits?") == 1) {
    PlotSetup();
    return;
  }
  UpdateAxisUnitScales();
  RefreshPlotScreen();
}

}  // namespace qv::viewer
