// The windows of Options > Netlist (NETLIST_OPTS_DLG) and of File > Export
// SPICE Netlist As. They move the field between the control and the plain
// state of netlist_export.h; what is taken from it is decided there.
#pragma once

#include <wx/dialog.h>

#include "schematic/simulation/netlist_export.h"

class wxTextCtrl;

// "Netlist Options": the first automatic node number of the current page.
class NetlistOptionsWindow : public wxDialog {
 public:
  explicit NetlistOptionsWindow(wxWindow* owner);
  void Load(const NetlistOptionsState& state);
  void Store(NetlistOptionsState* state) const;

 private:
  wxTextCtrl* startNode_;
};

// The runners (owner is a wxWindow* or null).
int RunNetlistOptionsWindow(void* owner, NetlistOptionsState* state);
int RunNetlistExportWindow(void* owner, NetlistExportChoice* choice);
// Makes both commands use these windows.
void InstallNetlistDialogs();
