// Axis > Options and Axis > Limits: the working tables the two dialogs edit,
// the checks their OK runs, and how the results reach the axes.
//
// The dialogs themselves live behind AxisDialogUi (the wx ones in
// viewer/plot/ui/wx_axis_dialogs.h), so the rules run without a window.
#pragma once

#include <string>
#include <vector>

#include "viewer/plot/number_field.h"
#include "viewer/plot/plot_records.h"

namespace qv::viewer {

// Control ids of AXISOPTIONS_DLG.
enum AxisOptionsControl : int {
  kAxisOptLinear = 102,
  kAxisOptLog = 103,
  kAxisOptUnitAuto = 104,
  kAxisOptUnitUser = 105,
  kAxisOptUnitNone = 106,
  kAxisOptUnitName = 107,
  kAxisOptUnitScale = 108,
  kAxisOptUnitFactor = 109,
  kAxisOptCaption = 110,
  kAxisOptList = 111,
  kAxisOptAppend = 115,
  kAxisOptOnCaption = 116,
};

struct AxisOptionsEntry {
  bool changed = false;
  bool marked = false;  // edited since it was shown
  int logFlag = 0;      // 0 linear, 1 log
  int unitMode = kUnitAuto;
  int labelling = 0;    // 0 append to tick value, 1 on axis caption
  NumberField factor{kAxisOptUnitFactor, 5, 0, 0, 1.0};
  std::string unitScale;  // at most 7 characters
  std::string unitName;   // at most 15
  std::string caption;    // at most 63
};

// Entry 0 the bottom X axis, entry k the left Y axis of plot k.
struct AxisOptionsTable {
  std::vector<AxisOptionsEntry> entries;
};

// What the dialog's controls hold for the axis being left.
struct AxisOptionsEdits {
  std::string caption;
  bool captionModified = false;
  int logFlag = 0;
  int unitMode = kUnitAuto;
  int labelling = 0;
  std::string unitName;
  std::string unitScale;
  bool factorEdited = false;
  double factor = 1.0;
};

void FillAxisOptionsTable(AxisOptionsTable* table);
// "X bottom: caption" / "Y plot 2: caption", cut to 36 characters.
std::string AxisOptionsListLine(int index, const AxisOptionsEntry& entry);
// Stores the edits of a marked entry when the dialog leaves it.
void StoreAxisOptionsEdits(AxisOptionsEntry* entry, const AxisOptionsEdits& edits);
// Applies every changed entry to its axis.
void ApplyAxisOptions(const AxisOptionsTable& table);

// Control ids of AXISLIMITS_DLG: row 0 (X) 101..105, row k (Y of plot k)
// 107 + 5(k-1) .. 111 + 5(k-1); in each row data minimum, data maximum,
// low limit, high limit, tick spacing.
int AxisLimitsControl(int row, int field);

struct AxisLimitsRow {
  bool enabled = false;
  bool log = false;
  NumberField fields[5];
  int divisions = 0;
};

struct AxisLimitsTable {
  AxisLimitsRow rows[kMaxPlots + 1];
};

void FillAxisLimitsTable(AxisLimitsTable* table);
// Shows the rows in the dialog's fields.
void ShowAxisLimits(FieldDialog& dialog, AxisLimitsTable* table);
// Reads and checks every row, X first; 0 when all pass, else the control
// that takes the focus (its message was shown).
int ReadAxisLimits(FieldDialog& dialog, AxisLimitsTable* table);
// Applies the changed fields; true when an axis now has its data range but
// not its limits set (the caller asks whether to scale anew).
bool ApplyAxisLimits(const AxisLimitsTable& table);

class AxisDialogUi {
 public:
  virtual ~AxisDialogUi() = default;
  // Run the dialogs on the tables; false for Cancel.
  virtual bool RunAxisOptions(AxisOptionsTable& table) = 0;
  virtual bool RunAxisLimits(AxisLimitsTable& table) = 0;
};

// Installs ui (not owned; null: the commands do nothing). Returns the old one.
AxisDialogUi* SetAxisDialogUi(AxisDialogUi* ui);

// Axis > Options (menu 180) and Axis > Limits (menu 181).
void AxisOptionsCommand();
void AxisLimitsCommand();

}  // namespace qv::viewer
