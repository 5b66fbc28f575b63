/*
 * Turns part codes 0 to 9 into button texts and runs the two choice dialogs through the current
 * SelectionUi, reporting a cancel when there is none.
 */
#include "viewer/plot/complex_part_dialogs.h"

#include "viewer/plot/selection_ui.h"

namespace qv::viewer {

const char* ComplexPartButtonText(int part) {
  static const char* const kTexts[kComplexPartButtons] = {
      "Magnitude (&dB)", "&Phase Shift",    "&Magnitude (absolute)", "Phase &Angle", "&Real Part",
      "&Imaginary Part", "&Group Delay",    "Group &Velocity",       "d&Bm",         "dBm (Vrms 50 ohms)"};
  return part >= 0 && part < kComplexPartButtons ? kTexts[part] : "";
}

int ComplexPlotOptions(int flags[kComplexPartButtons], const std::string& name) {
  SelectionUi* ui = CurrentSelectionUi();
  if (!ui) return 0;
  const std::string title = name == "FFTPLOT" ? "FFT Plot Options" : "Complex Variable " + name + " Plot Options";
  // The dialog edits a copy, so a cancel leaves the caller's flags as they were.
  int working[kComplexPartButtons];
  for (int i = 0; i < kComplexPartButtons; ++i) working[i] = flags[i];
  if (!ui->ComplexPlotOptions(working, title)) return 0;
  // Check states come back as exactly 0 or 1, whatever nonzero value the dialog used.
  for (int i = 0; i < kComplexPartButtons; ++i) flags[i] = working[i] ? 1 : 0;
  return 1;
}

int ChooseComplexPart(int currentPart, const std::string& name) {
  SelectionUi* ui = CurrentSelectionUi();
  if (!ui) return -1;
  const int part = ui->ChooseComplexPart(currentPart, "Complex Variable " + name + " Plot Option");
  // A code outside 0..9 counts as a cancel.
  return part >= 0 && part < kComplexPartButtons ? part : -1;
}

}  // namespace qv::viewer
