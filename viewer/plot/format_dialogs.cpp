/*
 * Holds the state and rules behind the format dialogs, while an installed FormatDialogUi does the
 * showing. Each command builds its dialog object from the current plots, settings or format files,
 * hands it to the UI and acts on it only when the UI returns true. Without a UI every command
 * returns 0 and changes no format. The Recall dialog also keeps its selection, options and chosen
 * path in the session, so they outlive the dialog object.
 */
#include "viewer/plot/format_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "viewer/data/viewer_messages.h"
#include "viewer/plot/cursors.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"

namespace qv::viewer {
namespace {

constexpr std::size_t kDescriptionChars = kFormatDescriptionSize - 1;

FormatDialogUi* gFormatUi = nullptr;

std::string SlotItem(int slot, const std::string& description) {
  char number[8];
  // Slot 7 gives "07: ". The prefix is four characters long for slots up to 99, and
  // SaveFormatDialog::Select cuts off exactly that many.
  std::snprintf(number, sizeof number, "%2.2d: ", slot);
  return number + description;
}

}  // namespace

FormatDialogUi* SetFormatDialogUi(FormatDialogUi* ui) {
  FormatDialogUi* old = gFormatUi;
  gFormatUi = ui;
  return old;
}

std::string ProposedFormatDescription() {
  const GraphInfo& g = Plots().gGraphInfo;
  std::string text;
  for (int p = 0; p < std::clamp(g.plotCount, 0, kMaxPlots); ++p) {
    if (p > 0) text += ";";
    text += Plots().gPlots[p].leftAxis.caption.text;
  }
  text += " vs ";
  text += g.bottomAxis.caption.text;
  return text.substr(0, kDescriptionChars);
}

// --- Save/Delete ------------------------------------------------------------

SaveFormatDialog::SaveFormatDialog() { Rebuild(); }

// Reads all slots anew and proposes the first free one from 1 on. Slot 0 is listed but never
// proposed, so 0 can stand for "none found yet" during the loop; when all the others are in use,
// slot 1 is proposed. Any text typed as description is replaced.
void SaveFormatDialog::Rebuild() {
  items_.clear();
  slot = 0;
  for (int s = 0; s < kFormatSlots; ++s) {
    std::string text;
    const bool used = ReadFormatDescription(s, &text) != 0;
    items_.push_back(SlotItem(s, text));
    if (!used && s >= 1 && slot == 0) slot = s;
  }
  if (slot == 0) slot = 1;
  description = ProposedFormatDescription();
}

void SaveFormatDialog::Select(int s) {
  if (s < 0 || s >= static_cast<int>(items_.size())) return;
  slot = s;
  const std::string& item = items_[static_cast<std::size_t>(s)];
  description = item.size() > 4 ? item.substr(4) : std::string();
}

void SaveFormatDialog::Delete() {
  DeleteFormatFile(slot);
  Rebuild();
}

bool SaveFormatDialog::DeleteAll() {
  if (AskQuestionBox(0, "Are you sure you want to delete all the format files for this project?") != 1) return false;
  for (int s = 0; s < kFormatSlots; ++s) DeleteFormatFile(s);
  Rebuild();
  return true;
}

// A path from "Save as" wins over the slot, even when a slot is selected afterwards.
std::string SaveFormatDialog::TargetPath() const { return chosenPath.empty() ? FormatSlotPath(slot) : chosenPath; }

// --- Recall -----------------------------------------------------------------

RecallFormatDialog::RecallFormatDialog() {
  for (int s = 0; s < kFormatSlots; ++s) {
    std::string text;
    if (!ReadFormatDescription(s, &text)) continue;
    // Empty slots are skipped, so a list position is not a slot number. The two lists grow
    // together: with slots 0, 3 and 7 in use, entry 1 stands for slot 3.
    items_.push_back(SlotItem(s, text));
    slots_.push_back(s);
  }
  ResetRecallOptions();
  options = Session().gRecallOptions;
  // The remembered entry may lie beyond the list when fewer slots are in use now; TargetPath
  // checks for that.
  selection = Session().gFormatRecall.selection;
}

// The path goes straight into the session, so it outlasts a cancelled dialog and is used by the
// next accepted recall.
void RecallFormatDialog::ChoosePath(const std::string& path) { Session().gFormatRecall.chosenPath = path; }

void RecallFormatDialog::Accept() {
  Session().gFormatRecall.selection = selection;
  Session().gRecallOptions = options;
}

std::string RecallFormatDialog::TargetPath() const {
  if (!Session().gFormatRecall.chosenPath.empty()) return Session().gFormatRecall.chosenPath;
  const bool listed = selection >= 0 && selection < static_cast<int>(slots_.size());
  // A selection outside the list falls back to slot 0.
  return FormatSlotPath(listed ? slots_[static_cast<std::size_t>(selection)] : 0);
}

// --- Options ----------------------------------------------------------------

FormatOptionsDialog::FormatOptionsDialog() {
  const GraphInfo& g = Plots().gGraphInfo;
  plotArea = g.plotAreaMode;
  grid = g.gridMode;
  plotMode = g.plotMode;
  plotDirection = g.plotDirection;
  traceInfo = g.traceInfo != 0;
  runInfo = g.runInfo != 0;
}

void FormatOptionsDialog::Set(int area, int gridMode, int mode, int direction, bool trace, bool run) {
  plotArea = area;
  grid = gridMode;
  plotMode = mode;
  plotDirection = direction;
  traceInfo = trace;
  runInfo = run;
  // Any click counts as a change, even one that sets the same values again.
  changed = true;
}

// Only the saved settings are written here. The changed flag is left alone, so saving by itself
// does not make FormatOptionsCommand redraw the plots.
void FormatOptionsDialog::SaveAsDefaults() {
  ViewerSettings& s = Session().gViewerSettings;
  s.plotAreaMode = plotArea;
  s.gridMode = grid;
  s.plotMode = plotMode;
  s.plotDirection = plotDirection;
  s.traceInfo = traceInfo ? 1 : 0;
  s.runInfo = runInfo ? 1 : 0;
}

void FormatOptionsDialog::ResetDefaults() {
  // The defaults must be put into the settings first, because the controls are then filled from
  // there.
  InitFormatDefaults();
  const ViewerSettings& s = Session().gViewerSettings;
  plotArea = s.plotAreaMode;
  grid = s.gridMode;
  plotMode = s.plotMode;
  plotDirection = s.plotDirection;
  traceInfo = s.traceInfo != 0;
  runInfo = s.runInfo != 0;
  changed = true;
}

// --- commands ---------------------------------------------------------------

int SaveFormatCommand() {
  SaveFormatDialog dialog;
  if (!gFormatUi || !gFormatUi->RunSaveFormat(dialog)) return 0;
  return SaveFormatFile(dialog.TargetPath(), dialog.description.substr(0, kDescriptionChars));
}

int RecallFormatCommand() {
  RecallFormatDialog dialog;
  if (!gFormatUi || !gFormatUi->RunRecallFormat(dialog)) return 0;
  dialog.Accept();
  const std::string path = dialog.TargetPath();
  // The chosen path serves one recall. It is cleared after TargetPath has read it and before the
  // file is opened, so a failed read uses it up too.
  Session().gFormatRecall.chosenPath.clear();
  if (!ReadFormatFile(path, kRecallOntoAnalysis)) return 0;
  PlotSetup();
  return 1;
}

int FormatOptionsCommand() {
  FormatOptionsDialog dialog;
  // Closing the dialog without a change leaves the cursors and the plot untouched.
  if (!gFormatUi || !gFormatUi->RunFormatOptions(dialog) || !dialog.changed) return 0;
  ClearCursors();
  GraphInfo& g = Plots().gGraphInfo;
  g.plotAreaMode = dialog.plotArea;
  g.gridMode = dialog.grid;
  g.plotMode = dialog.plotMode;
  g.plotDirection = dialog.plotDirection;
  g.traceInfo = dialog.traceInfo ? 1 : 0;
  g.runInfo = dialog.runInfo ? 1 : 0;
  PlotSetup();
  return 1;
}

}  // namespace qv::viewer
