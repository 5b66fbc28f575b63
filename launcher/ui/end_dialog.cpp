/*
 * Ends a modal dialog with EndModal; another one gets the return code and is hidden, not
 * destroyed.
 */
#include "launcher/ui/end_dialog.h"

#include <wx/dialog.h>

namespace qv::launcher {

void EndLauncherDialog(wxDialog& dialog, int result) {
  if (dialog.IsModal()) {
    dialog.EndModal(result);
    return;
  }
  dialog.SetReturnCode(result);
  dialog.Hide();
}

}  // namespace qv::launcher
