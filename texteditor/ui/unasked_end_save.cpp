/*
 * Saves changed documents without asking, and reports it at the next start.
 * SaveTextsBeforeUnaskedEnd tries a free name near the original, then one in the home folder, and
 * leaves a note in the suite's ini file; ShowUnaskedSaveNote takes that note and shows it.
 */
#include "texteditor/ui/unasked_end_save.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/ini_file.h"
#include "common/unasked_save.h"
#include "texteditor/editor_messages.h"
#include "texteditor/editor_state.h"
#include "texteditor/ui/editor_app.h"
#include "texteditor/ui/sample_doc.h"

namespace qv::texteditor {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteSection = "Editor";

bool WriteText(CSampleDoc& doc, const std::string& target) {
  if (target.empty()) return false;
  std::string reason;
  if (doc.Buffer().SaveToFile(target, &reason)) return true;
  std::fprintf(stderr, "pelrot32: cannot write %s: %s\n", target.c_str(), reason.c_str());
  return false;
}

}  // namespace

bool SaveTextsBeforeUnaskedEnd() {
  wxDocManager* manager = EditorDocManager();
  if (!manager) return true;
  const LoggedBoxes nobodyToAsk("pelrot32");
  bool all = true;
  for (wxDocument* each : manager->GetDocumentsVector()) {
    auto* doc = wxDynamicCast(each, CSampleDoc);
    if (!doc || !doc->IsModified()) continue;
    const std::string original = doc->DocumentPath();
    // The file on disk stays as the user last saved it.
    fs::path wanted;
    if (original.empty()) {
      std::error_code error;
      const std::string name =
          std::string(doc->GetUserReadableName().utf8_str()) + (gEditorState.suiteMode ? ".cir" : ".txt");
      // With an error code, current_path returns an empty path instead of throwing, so the bare
      // name is used if the folder cannot be found.
      wanted = fs::current_path(error) / name;
    } else {
      wanted = original;
    }
    std::string target = original.empty() ? UnusedName(wanted.string()) : FreeNameBeside(original);
    bool written = WriteText(*doc, target);
    if (!written) {
      target = UnusedNameInHome(wanted.filename().string());
      written = WriteText(*doc, target);
    }
    if (!written) {
      all = false;
      // One failed document does not stop the others from being saved; it stays marked as changed,
      // and the result is false.
      continue;
    }
    const std::string shown = original.empty() ? std::string(doc->GetUserReadableName().utf8_str()) : original;
    std::fprintf(stderr, "pelrot32: the changes of %s were saved as %s\n", shown.c_str(), target.c_str());
    // An untitled document has no file that stayed as it was: the note
    // holds no original for it.
    NoteUnaskedSave(SuiteIniPath(), kNoteSection, original, target);
    // Cleared only after a successful write, so a second call does not save the same text again.
    doc->Modify(false);
  }
  return all;
}

void ShowUnaskedSaveNote() {
  const auto [original, saved] = TakeUnaskedSaveNote(SuiteIniPath(), kNoteSection);
  // Only an empty saved name means there is no note; an empty original is normal for an untitled
  // document.
  if (saved.empty()) return;
  InfoBox("%s", UnaskedSaveNoteText("editor", "a document", original, saved).c_str());
}

}  // namespace qv::texteditor
