// A selection UI for tests: each dialog runs a script given by the test and
// records what it was shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "viewer/plot/analysis_source.h"
#include "viewer/plot/selection_ui.h"
#include "viewer/plot/variable_selection.h"

namespace qv::viewer::testing {

// Makes itself the selection UI on construction and puts the former one back on destruction, so a
// test declares it before the command that may open a dialog. Several instances must be destroyed
// in reverse order.
class ScriptedSelectionUi : public SelectionUi {
 public:
  ScriptedSelectionUi() : previous_(SetSelectionUi(this)) {}
  ~ScriptedSelectionUi() override { SetSelectionUi(previous_); }

  bool ChooseAnalysisSource(AnalysisSourceChoice& choice) override {
    // Copied before the script runs, so the record keeps the choice as offered, not as the script
    // changed it.
    analysisChoices.push_back(choice);
    // Without a script the answer is false, as for a cancelled dialog.
    return onAnalysis ? onAnalysis(choice) : false;
  }
  bool RunOneVariable(OneVariableDialog& dialog) override {
    oneVariableTitles.push_back(dialog.title);
    return onOneVariable ? onOneVariable(dialog) : false;
  }
  bool RunPlotVariables(PlotVariablesDialog& dialog) override {
    plotVariableTitles.push_back(dialog.title);
    return onPlotVariables ? onPlotVariables(dialog) : false;
  }
  bool ComplexPlotOptions(int flags[10], const std::string& title) override {
    complexTitles.push_back(title);
    if (!onComplexOptions) return false;
    // The array arrives as a pointer, so the script edits the caller's ten flags in place.
    return onComplexOptions(flags);
  }
  int ChooseComplexPart(int currentPart, const std::string& title) override {
    // Shared with ComplexPlotOptions, so the titles of both dialogs stand here in the order they
    // were asked.
    complexTitles.push_back(title);
    return onComplexPart ? onComplexPart(currentPart) : -1;
  }

  std::function<bool(AnalysisSourceChoice&)> onAnalysis;
  std::function<bool(OneVariableDialog&)> onOneVariable;
  std::function<bool(PlotVariablesDialog&)> onPlotVariables;
  std::function<bool(int*)> onComplexOptions;
  std::function<int(int)> onComplexPart;

  std::vector<AnalysisSourceChoice> analysisChoices;
  std::vector<std::string> oneVariableTitles;
  std::vector<std::string> plotVariableTitles;
  std::vector<std::string> complexTitles;

 private:
  // Not owned; kept only to be put back.
  SelectionUi* previous_;
};

// Selects the entries of the dialog's list whose text (without its first
// character) is one of names.
inline void SelectEntries(PlotVariablesDialog& d, const std::vector<std::string>& names) {
  // Drops any earlier selection and matches the list's length. Names not in the list are passed
  // over silently, and an entry's text must not be empty, as substr(1) would throw.
  d.listSelected.assign(d.list.size(), false);
  for (std::size_t i = 0; i < d.list.size(); ++i)
    for (const std::string& n : names)
      if (d.list[i].text.substr(1) == n) d.listSelected[i] = true;
}

}  // namespace qv::viewer::testing
