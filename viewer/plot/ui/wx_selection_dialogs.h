// The analysis, variable and complex part dialogs on wx.
#pragma once

#include "viewer/plot/selection_ui.h"

class wxWindow;

namespace qv::viewer {

// Dialog names, so tests and the window can find a dialog that is up.
inline constexpr const char* kAnalysisDialogName = "SELANALYSIS_DLG";
inline constexpr const char* kOneVariableDialogName = "SELONEVAR_DLG";
inline constexpr const char* kPlotVariablesDialogName = "SELVARIABLE_DLG";
inline constexpr const char* kComplexOptionsDialogName = "COMPLEXOPTS_DLG";
inline constexpr const char* kComplexPartDialogName = "COMPLEX1OPT_DLG";

// Control ids of SELVARIABLE_DLG.
enum PlotVariablesControl : int {
  kVarList = 101,
  kVarSelected = 102,
  kVarExpression = 103,
  kVarAllCases = 104,
  kVarType = 105,
  kVarCase = 106,
  kVarClear = 108,
  kVarAdd = 109,
  kVarTargetAuto = 110,  // 111..118: plots 1..8
  kVarAllLevels = 1009,
  kVarTopLevel = 1010,
  kVarSubcircuits = 1011,
};

class WxSelectionUi : public SelectionUi {
 public:
  explicit WxSelectionUi(wxWindow* owner) : owner_(owner) {}
  bool ChooseAnalysisSource(AnalysisSourceChoice& choice) override;
  bool RunOneVariable(OneVariableDialog& dialog) override;
  bool RunPlotVariables(PlotVariablesDialog& dialog) override;
  bool ComplexPlotOptions(int flags[10], const std::string& title) override;
  int ChooseComplexPart(int currentPart, const std::string& title) override;

 private:
  wxWindow* owner_;
};

}  // namespace qv::viewer
