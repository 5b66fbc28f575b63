#include "tests/support/save_dialog_steps.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/x_input.h"

namespace qvtest {

const char* const kReplaceQuestionTitle = "^Confirm Save As$";

SaveDialogRun TypeNameInSaveDialog(const std::string& dialogTitle, const std::string& path, bool replace) {
  SaveDialogRun run;
  const std::string dialog = WaitForWindow(dialogTitle, 15000, ::getpid());
  if (dialog.empty()) return run;
  run.dialogShown = true;
  // The name field has the keyboard when the dialog opens; what it
  // proposes is typed over.
  WaitForKeyboard(dialog, 5000);
  PressKeys(dialog, {"ctrl+a"});
  TypeText(path);
  // The field completes a name that begins a file of the folder (keep to
  // keep.sch), selected after the cursor: it goes, so that the name stays
  // as it was typed.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  PressKeys(dialog, {"Delete"});
  // A Return the name's completion list takes while it is still open is
  // given again, while the dialog stands without a question over it.
  std::string question;
  for (int attempt = 0; attempt < 4 && question.empty(); ++attempt) {
    if (attempt > 0 && (HasVisibleTransient(dialog) || !PressKeysWhileFocused(dialog, {"Return"}))) break;
    if (attempt == 0) PressKeys(dialog, {"Return"});
    question = WaitForWindow(kReplaceQuestionTitle, 2500, ::getpid());
    if (WaitForWindowGone(dialogTitle, 0) && question.empty()) break;
  }
  if (question.empty()) {
    // No question: a dialog that stayed is cancelled, so that the test
    // goes on to say what it missed.
    if (!WaitForWindowGone(dialogTitle, 1000)) PressKeys(dialog, {"Escape"});
    return run;
  }
  run.asked = true;
  WaitForKeyboard(question, 5000);
  // No is the default button: Return answers No, Alt+Y Yes.
  PressKeys(question, {replace ? "alt+y" : "Return"});
  if (!WaitForWindowGone(kReplaceQuestionTitle, 5000) || replace) return run;
  const std::string again = WaitForWindow(dialogTitle, 10000, ::getpid());
  if (again.empty()) return run;
  run.shownAgain = true;
  // A dialog shown again may take a moment to take keys: Escape is given
  // again while it stays.
  for (int attempt = 0; attempt < 4; ++attempt) {
    WaitForKeyboard(again, 3000);
    PressKeys(again, {"Escape"});
    if (WaitForWindowGone(dialogTitle, 2500)) break;
  }
  return run;
}

}  // namespace qvtest
