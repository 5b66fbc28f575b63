// The dialogs of variable and analysis selection, as the selection logic
// sees them: the window side shows a dialog over the model it is given and
// moves the user's choices into it; tests install a scripted one. Without
// one installed every dialog counts as cancelled.
#pragma once

#include <string>

namespace qv::viewer {

struct AnalysisSourceChoice;
class OneVariableDialog;
class PlotVariablesDialog;

class SelectionUi {
 public:
  virtual ~SelectionUi() = default;
  // SELANALYSIS_DLG; true for OK (kind and class written into choice).
  virtual bool ChooseAnalysisSource(AnalysisSourceChoice& choice) = 0;
  // SELONEVAR_DLG and SELVARIABLE_DLG; true for OK.
  virtual bool RunOneVariable(OneVariableDialog& dialog) = 0;
  virtual bool RunPlotVariables(PlotVariablesDialog& dialog) = 0;
  // The complex part dialogs: check boxes of the ten parts (true for OK,
  // flags written back), and one part by radio buttons (-1 cancelled).
  virtual bool ComplexPlotOptions(int flags[10], const std::string& title) = 0;
  virtual int ChooseComplexPart(int currentPart, const std::string& title) = 0;
};

// Installs ui (not owned; null: none). Returns the old one.
SelectionUi* SetSelectionUi(SelectionUi* ui);
SelectionUi* CurrentSelectionUi();

}  // namespace qv::viewer
