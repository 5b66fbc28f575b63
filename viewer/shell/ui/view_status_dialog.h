// The Status dialog (VIEW_STATUS_DLG) on wx.
#pragma once

class wxWindow;

namespace qv::viewer {

inline constexpr const char* kViewStatusDialogName = "VIEW_STATUS_DLG";

// Shows the dialog over owner (null: the main window).
void ShowViewStatusDialog(wxWindow* owner);

}  // namespace qv::viewer
