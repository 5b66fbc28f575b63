/*
 * Picks a name that an unasked save may write to, then saves the document there. A name is kept if
 * nothing exists under it or if the file still matches the document's stamp; otherwise a free name
 * beside it is used and becomes the document's own. NobodyToAsk redirects the boxes while such a
 * save runs, and the two note functions carry the names to the next start through the settings
 * file.
 */
#include "schematic/shell/unasked_save.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/file_stamp.h"
#include "common/message_box.h"
#include "common/unasked_save.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_view.h"
#include "schematic/shell/document_lifecycle.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteSection = "Schematic";

// The link itself is looked at, not its target, so a dangling link still counts as a file in the
// way. The error code keeps a failed lookup from throwing.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The file at path is the one this document read in whole or last saved,
// unchanged since; or there is none.
bool DocumentOwnsFile(const char* path) {
  if (!Exists(path)) return true;
  // Tested before the stamps are compared: after a partial read even an unchanged file holds
  // content the document lacks.
  if (Doc().gSchematicReadCode != 0 || !Doc().gFileStamp.exists) return false;
  return qv::StampOf(path) == Doc().gFileStamp;
}

}  // namespace

struct NobodyToAsk::Kept {
  // Every box goes to the log with the answer that changes nothing.
  qv::LoggedBoxes log{"galder32"};
  SubcktSymbolUpdater previousUpdater;
};

NobodyToAsk::NobodyToAsk() : kept_(std::make_unique<Kept>()) {
  // Setting the null updater hands back the previous one, which the destructor restores.
  kept_->previousUpdater = SetSubcktSymbolUpdater(nullptr);
}

// The body runs before kept_ is destroyed, so boxes still go to the log while the updater is
// restored.
NobodyToAsk::~NobodyToAsk() { SetSubcktSymbolUpdater(std::move(kept_->previousUpdater)); }

std::string UnaskedSavePath(const char* path) {
  if (DocumentOwnsFile(path)) return path;
  return qv::FreeNameBeside(path);
}

namespace {

// Writes the document as target in place of original (its name), keeping
// target as its name once written.
int SaveUnaskedAs(const std::string& original, const std::string& target, std::string* savedInstead) {
  if (target.empty()) {
    ErrorBox(0, "Error writing to schematic file:\n%s", original.c_str());
    return 0;
  }
  // The name changes before the write because the save is made to the document's current path.
  if (target != original) SetSchematicPath(target.c_str());
  if (!SaveSchematicToPath(Doc().gSchematicPath)) {
    // Not written under the new name: the document keeps its own.
    if (target != original) SetSchematicPath(original.c_str());
    return 0;
  }
  if (target != original) {
    std::fprintf(stderr, "galder32: the schematic %s was saved as %s\n", original.c_str(), target.c_str());
    if (savedInstead) *savedInstead = target;
  }
  return 1;
}

}  // namespace

int SaveWithoutAsking(std::string* savedInstead) {
  if (savedInstead) savedInstead->clear();
  if (!Doc().gSchematicPath[0]) return 0;
  // A copy is needed, since SaveUnaskedAs may overwrite gSchematicPath while the old name is still
  // in use.
  const std::string original = Doc().gSchematicPath;
  return SaveUnaskedAs(original, UnaskedSavePath(original.c_str()), savedInstead);
}

int SaveInHomeFolder(std::string* savedInstead) {
  if (savedInstead) savedInstead->clear();
  const char* home = std::getenv("HOME");
  if (!home || !home[0] || !Doc().gSchematicPath[0]) return 0;
  const std::string original = Doc().gSchematicPath;
  std::string name = fs::path(original).filename().string();
  if (name.empty()) name = "untitled.sch";
  // The name in the home folder passes the same ownership test, so a file of that name already
  // there is not replaced.
  const std::string target = UnaskedSavePath((fs::path(home) / name).c_str());
  return SaveUnaskedAs(original, target, savedInstead);
}

void NoteUnaskedSave(const std::string& original, const std::string& saved) {
  if (!Session().gIniPath[0]) return;
  qv::NoteUnaskedSave(Session().gIniPath, kNoteSection, original, saved);
}

void ShowUnaskedSaveNote() {
  if (!Session().gIniPath[0]) return;
  const auto [original, saved] = qv::TakeUnaskedSaveNote(Session().gIniPath, kNoteSection);
  // An empty saved name means that no note was waiting.
  if (saved.empty()) return;
  InfoBox(
      "The editor was ended without being asked (a session end) while the schematic had changes.\n\n"
      "They were saved as:\n%s\n\nnot as %s: the editor had not read that file as it is now, or could not "
      "write there.",
      saved.c_str(), original.c_str());
}
