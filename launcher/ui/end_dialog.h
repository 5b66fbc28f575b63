// Ending a launcher dialog, whether it runs modally (the program) or is only
// shown (tests that drive it and take its picture).
#pragma once

class wxDialog;

namespace qv::launcher {

void EndLauncherDialog(wxDialog& dialog, int result);

}  // namespace qv::launcher
