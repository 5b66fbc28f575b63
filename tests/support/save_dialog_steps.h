// The toolkit's save dialog driven with the display's keyboard as a user
// drives it: a name typed into its name field and Return pressed, and the
// question whether to replace a file that is there answered.
#pragma once

#include <string>

namespace qvtest {

// The title of the question the programs ask before a save dialog's choice
// replaces a file.
extern const char* const kReplaceQuestionTitle;

// What a save dialog showed while the steps ran.
struct SaveDialogRun {
  bool dialogShown = false;
  bool asked = false;        // the replace question came
  bool shownAgain = false;   // after No, the save dialog came back
};

// Steps for an InputThread: waits for this process's save dialog whose title
// matches dialogTitle, types path (a full path) over its name and presses
// Return. When the replace question comes, replace answers it Yes; else it
// is answered No and the dialog that comes back is cancelled (Escape).
SaveDialogRun TypeNameInSaveDialog(const std::string& dialogTitle, const std::string& path, bool replace);

}  // namespace qvtest
