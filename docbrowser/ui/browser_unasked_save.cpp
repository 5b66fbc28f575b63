/*
 * Saves an edited document as a copy when the program ends with nobody to answer a question, and
 * tells the user about it at the next start. The two functions are linked only by a note in the
 * suite's ini file: the first writes it after a successful save, the second takes it and shows it.
 */
#include "docbrowser/ui/browser_unasked_save.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/ini_file.h"
#include "common/unasked_save.h"
#include "docbrowser/browser_messages.h"
#include "docbrowser/doc_types.h"
#include "docbrowser/ui/browser_frame.h"
#include "docbrowser/ui/browser_view.h"

namespace qv::docbrowser {

namespace {

// Writer and reader of the note must use the same section.
constexpr const char* kNoteSection = "Browser";

}  // namespace

bool SaveDocumentBeforeUnaskedEnd(BrowserFrame& frame) {
  if (!frame.view().IsModified()) return true;
  // A named object, so that it lasts until the function returns and covers both save attempts.
  const LoggedBoxes nobodyToAsk("falbrune");
  BrowserDocument& doc = frame.document();
  const std::string original = doc.path();
  std::string target;
  std::string fileName;
  if (original.empty()) {
    // The error code keeps a lost current folder from throwing; the path is then empty and the
    // bare file name remains.
    std::error_code error;
    fileName = doc.Title() + DefaultExtensionFor(DocTypeRowFor(doc.type()));
    target = UnusedName((std::filesystem::current_path(error) / fileName).string());
  } else {
    fileName = std::filesystem::path(original).filename().string();
    target = FreeNameBeside(original);
  }
  // A copy: the document keeps its name, and its file stays as it is.
  bool written = !target.empty() && doc.DoSave(target, false);
  // Covers both a missing free name and a failed write.
  if (!written) {
    target = UnusedNameInHome(fileName);
    written = !target.empty() && doc.DoSave(target, false);
  }
  // The document stays marked as modified, and no note is written.
  if (!written) return false;
  const std::string shown = original.empty() ? doc.Title() : original;
  std::fprintf(stderr, "falbrune: the changes of %s were saved as %s\n", shown.c_str(), target.c_str());
  // An untitled document has no file that stayed as it was: the note
  // holds no original for it.
  NoteUnaskedSave(SuiteIniPath(), kNoteSection, original, target);
  // A second call now returns at the first check instead of writing another copy.
  frame.view().SetModified(false);
  return true;
}

void ShowBrowserUnaskedSaveNote() {
  const auto [original, saved] = TakeUnaskedSaveNote(SuiteIniPath(), kNoteSection);
  if (saved.empty()) return;
  BrowserMessage(UnaskedSaveNoteText("browser", "the document", original, saved), BoxIcon::Information);
}

}  // namespace qv::docbrowser
