#include "schematic/shell/document_lifecycle.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/atomic_file.h"
#include "common/regular_file.h"
#include "common/write_failure.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/bias_display.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/hierarchy.h"
#include "schematic/model/library_links.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/page_objects.h"
#include "schematic/model/pages.h"
#include "schematic/model/recent_files.h"
#include "schematic/model/schematic_checks.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/schematic_writer.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/selection.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/subckt_symbols.h"
#include "schematic/model/subckt_view.h"
#include "schematic/model/symbol_library.h"
#include "schematic/model/symbol_table.h"
#include "schematic/model/title_block.h"
#include "schematic/model/top_level_context.h"
#include "schematic/model/undo.h"
#include "schematic/shell/auto_save.h"
#include "schematic/shell/edit_commands.h"
#include "schematic/shell/hierarchy_commands.h"
#include "schematic/shell/paste_buffer.h"
#include "schematic/shell/sheet_input.h"
#include "schematic/shell/unasked_save.h"

namespace {

// The side files a schematic keeps beside it under its own title.
std::vector<std::string> SideFilePaths() {
  std::vector<std::string> paths;
  for (const char* name : {Doc().gMisName, Doc().gAltName, Doc().gPpdName})
    if (name[0]) paths.push_back(std::string(Doc().gSchematicFolder) + name);
  return paths;
}

// The user commands file goes with the document only while it holds nothing
// of the user's (the editor opened on it leaves an empty file): commands the
// user wrote there are what the next run of the schematic needs.
void DeleteMisFile() {
  if (!Doc().gMisName[0]) return;
  std::string path = std::string(Doc().gSchematicFolder) + Doc().gMisName;
  if (!FileExists(path.c_str())) return;
  std::FILE* file = qv::OpenRegularStream(path, "rb");
  if (!file) return;
  bool blank = true;
  for (int c; blank && (c = std::fgetc(file)) != EOF;)
    blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0x1a;
  const bool readWhole = !std::ferror(file);
  std::fclose(file);
  if (blank && readWhole) std::remove(path.c_str());
}

void ReturnToDocumentTop() {
  CancelMoveInProgress(nullptr);
  if (Doc().gHierarchyLevel != 0) ReturnToTopLevel();
  CloseSubcktView();
}

// Remembers the file at path as this document read or saved it.
void StampDocumentFile(const char* path, const qv::FileStamp& stamp) {
  Doc().gStampedPath = path;
  Doc().gFileStamp = stamp;
  Doc().gNameNeverSaved = false;
}

// Another program (another instance of the editor above all) may have saved
// the file since this document read or saved it: writing over it would
// silently bring back what that save changed, so the user decides.
bool OverwriteConfirmed(const char* path) {
  if (!Doc().gFileStamp.exists || Doc().gStampedPath != path) return true;
  const qv::FileStamp now = qv::StampOf(path);
  if (!now.exists || now == Doc().gFileStamp) return true;
  return AskWarningBox(0,
                       "Schematic file:\n%s\nhas been changed by another program since it was opened or last saved.\n"
                       "Do you want to overwrite it?",
                       path) == 1;
}

FileDialogRequest SchematicDialogRequest(const char* title) {
  FileDialogRequest request;
  request.title = title;
  request.initialPath = Doc().gSchematicPath;
  request.defaultExtension = "sch";
  request.pathMustExist = true;
  request.filters.push_back({"Schematic files(*.sch)", "*.sch"});
  return request;
}

// What WriteDocument gives when the user wants to save under another name.
constexpr int kSaveAsWanted = 2;

// SaveSchematicToPath; a failure says why and, with offerSaveAs, asks
// whether to save under another name instead (kSaveAsWanted).
int WriteDocument(const char* path, bool offerSaveAs);

}  // namespace

int StoreSchematicRead(SchematicReadResult result) {
  if (result.document) {
    Doc() = std::move(*result.document);
    result.document.reset();
  } else {
    Doc().gSchematicReadCode = result.code;
  }
  switch (result.failureEffect) {
    case ReadFailureEffect::kNewSchematic: NewSchematic(); break;
    case ReadFailureEffect::kClearDocument: ClearSchematic(); break;
    case ReadFailureEffect::kNone: break;
  }
  // Enable and Enable All go by the disabled objects of the page shown.
  CountDisabledObjects();
  // What the read had to say, now that its document is in place.
  ShowReadMessages(result.messages);
  if (!result.read) return 0;
  View().gEditState = -1;
  SetSheetSize();
  CountSelectedObjects();
  return 1;
}

void OpenSchematicDialog(void* owner) {
  FileDialogRequest request = SchematicDialogRequest("Open Schematic File");
  request.filters.push_back({"Hierarchical schematic files(*.hsc)", "*.hsc"});
  request.fileMustExist = true;
  SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, false);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetOpenFileName error 0x%lx", choice.errorCode);
    return;
  }
  if (choice.outcome != FileDialogResult::kChosen) return;
  AddRecentFile();
  if (OpenSchematicPath(choice.path.c_str(), choice.filterIndex - 1)) RestartAutoSaveTimer(owner);
}

int ReadDocumentFile(const char* path, SchematicReadMode mode, OpenFailureReport report) {
  // Stamped before the read: a change made while it reads is a change.
  const qv::FileStamp stamp = qv::StampOf(path);
  if (!StoreSchematicRead(ReadSchematicFile(path, mode, report))) return 0;
  StampDocumentFile(Doc().gSchematicPath, stamp);
  return 1;
}

int ReadDocumentOfKind(const char* path, bool hierarchy, OpenFailureReport report) {
  Doc().gHierarchySchematic = 0;
  Doc().gHierarchyNamed = 0;
  Doc().gTopHierarchySchematic = 0;
  Doc().gHierarchyFileShown = 0;
  if (!hierarchy) return ReadDocumentFile(path, kReadDocument, report);
  if (!ReadDocumentFile(path, kReadHierarchyFile, report)) return 0;
  Doc().gHierarchySchematic = 1;
  Doc().gHierarchyNamed = 1;
  Doc().gTopHierarchySchematic = 1;
  return 1;
}

int OpenSchematicPath(const char* path, int kind) {
  const int hierarchyExtension = SetSchematicPath(path);
  PageShownHook();
  // A .hsc file is a hierarchy schematic whichever filter or way opened it:
  // read as a plain one, its next save would drop its block name and
  // symbol.
  const int read = ReadDocumentOfKind(path, kind == 1 || hierarchyExtension, OpenFailureReport::kReport);
  UpdateStatusBar();
  InvalidateSheet();
  return read ? 1 : 0;
}

int CheckSchematicFile(char* path, std::size_t pathSize, int report, int search) {
  if (!path) return 0;
  if (FileExists(path)) return 1;
  if (search) {
    char candidate[kMaxPath];
    FileNameAndExtension(path, candidate, sizeof candidate);
    if (FileExists(candidate)) {
      std::snprintf(path, pathSize, "%s", candidate);
      Doc().gHierarchyNamed = 1;
      return 1;
    }
    SchematicFolderFileName(path, candidate, sizeof candidate);
    if (FileExists(candidate)) {
      std::snprintf(path, pathSize, "%s", candidate);
      Doc().gHierarchyNamed = 1;
      return 1;
    }
  }
  if (report == 1) InfoBox("Cannot open %s", path);
  return 0;
}

int ConfirmSaveChanges(void* owner) {
  int result = 1;
  ReturnToDocumentTop();
  if (Doc().gModifiedCount != 0) {
    result = AskQuestionBox(2, "Schematic has been modified. Do you want to save?");
    // Cancel keeps everything, the user's command file included.
    if (result == -1) return -1;
    if (result == 1) {
      if (Doc().gHierarchySchematic) UpdateAutoHierarchySymbol(owner);
      if (!SaveSchematic(owner)) return -1;
    }
  }
  DeleteMisFile();
  DeleteSimulatorTempFiles();
  return result;
}

int SaveChangesBeforeUnaskedEnd() {
  const NobodyToAsk nobody;
  ReturnToDocumentTop();
  if (Doc().gModifiedCount != 0) {
    const std::string original = Doc().gSchematicPath;
    std::string savedInstead;
    // Nobody can choose another folder now: one that refuses the file
    // gives way to the home folder.
    if (!SaveWithoutAsking(&savedInstead) && !SaveInHomeFolder(&savedInstead)) return 0;
    if (!savedInstead.empty()) NoteUnaskedSave(original, savedInstead);
  }
  // As after a Yes or No to the question: the document's scratch files go.
  DeleteMisFile();
  DeleteSimulatorTempFiles();
  return 1;
}

bool SavingReplacesPartlyReadFile() {
  return Doc().gSchematicReadCode != 0 && Doc().gSchematicPath[0] && FileExists(Doc().gSchematicPath);
}

bool SavingReplacesAnotherFile() {
  const char* path = Doc().gSchematicPath;
  return path[0] && FileExists(path) && !(Doc().gFileStamp.exists && Doc().gStampedPath == path);
}

int SaveSchematic(void* owner) {
  if (!Doc().gSchematicPath[0]) return SaveSchematicAsDialog(owner);
  // A file the document was neither read from nor saved to (an untitled.sch
  // another run left in the folder) is not replaced unasked, and when it is
  // replaced its backup keeps it.
  if (SavingReplacesAnotherFile()) {
    char backup[kMaxPath];
    std::snprintf(backup, sizeof backup, "%s", Doc().gSchematicPath);
    ChangeFileExtension(backup, "bks", sizeof backup);
    const int answer = AskWarningBox(2,
                                     "Schematic file:\n%s\nis already there and was not opened here.\n"
                                     "Do you want to replace it (the old file is kept as %s)?\n\n"
                                     "No saves the schematic under another name.",
                                     Doc().gSchematicPath, backup);
    if (answer == -1) return 0;
    if (answer == 0) return SaveSchematicAsDialog(owner);
    // Without its backup the file stays as it is.
    if (!BackupOnFirstSave(Doc().gSchematicPath, 1)) return 0;
  }
  // A file read only in part would lose the rest of it: the user says
  // whether it is replaced.
  if (SavingReplacesPartlyReadFile()) {
    const int answer =
        AskWarningBox(2,
                      "%s was not read completely (error %d): saving replaces it with only what was read.\n\n"
                      "Save the schematic under another name?",
                      Doc().gSchematicPath, Doc().gSchematicReadCode);
    if (answer == -1) return 0;
    if (answer == 1) return SaveSchematicAsDialog(owner);
  }
  ReturnToDocumentTop();
  const int written = WriteDocument(Doc().gSchematicPath, true);
  if (written == kSaveAsWanted) return SaveSchematicAsDialog(owner);
  if (!written) return 0;
  RestartAutoSaveTimer(owner);
  return 1;
}

int SaveSchematicAsDialog(void* owner) {
  FileDialogRequest request = SchematicDialogRequest("Save Schematic As");
  SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, true);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "Open error:\nGetSaveFileName error 0x%lx", choice.errorCode);
    return 0;
  }
  if (choice.outcome != FileDialogResult::kChosen || choice.path.empty()) return 0;

  ShowWaitCursor(true);
  // The top-level document is the one saved, under the new name: a level
  // shown gives way before the name changes.
  ReturnToDocumentTop();
  std::string oldPath = Doc().gSchematicPath;
  std::vector<std::string> oldSideFiles = SideFilePaths();
  SetSchematicPath(choice.path.c_str());
  int saved = SaveSchematicToPath(Doc().gSchematicPath);
  if (saved) {
    std::vector<std::string> newSideFiles = SideFilePaths();
    for (std::size_t i = 0; i < oldSideFiles.size() && i < newSideFiles.size(); ++i) {
      // The same name (Save As onto itself) is no copy.
      if (oldSideFiles[i] == newSideFiles[i] || !FileExists(oldSideFiles[i].c_str())) continue;
      CopyFileExpanded(oldSideFiles[i].c_str(), newSideFiles[i].c_str());
    }
  } else {
    // Not saved under the new name: the document keeps the name it has.
    SetSchematicPath(oldPath.c_str());
  }
  PageShownHook();
  ShowWaitCursor(false);
  RestartAutoSaveTimer(owner);
  return saved;
}

namespace {

int WriteDocument(const char* path, bool offerSaveAs) {
  // The file takes the document as the screen shows it once the move is
  // given up, never objects on their way.
  CancelMoveInProgress(nullptr);
  // Declined: nothing is written and the document stays modified.
  if (!OverwriteConfirmed(path)) return 0;
  // A backup that failed was said and is tried again by the next save, so
  // that no save after a read replaces the file without one.
  std::string backupFailure;
  if (Doc().gBackupPageCount != 0 && BackupOnFirstSave(path, Doc().gBackupPageCount, &backupFailure))
    Doc().gBackupPageCount = 0;
  std::string reason;
  if (WriteSchematicFile(path, &reason) != 0) {
    // One message, with the reason of the write that failed: a backup that
    // failed beside it (a read-only folder, a full disk) failed for the
    // same reason, and the file it would keep is still there.
    const std::string message = qv::WriteFailureMessage("Error writing to schematic file", path, reason);
    if (offerSaveAs)
      return AskWarningBox(0, "%s\n\nSave the schematic under another name?", message.c_str()) == 1 ? kSaveAsWanted : 0;
    ErrorBox(0, "%s", message.c_str());
    return 0;
  }
  // The file is saved but its old contents were not kept.
  if (!backupFailure.empty()) WarningBox("%s", backupFailure.c_str());
  ClearModifiedCount();
  // The file now holds the document as it is.
  Doc().gSchematicReadCode = 0;
  StampDocumentFile(path, qv::StampOf(path));
  return 1;
}

// Copies source to target for a backup; a failure is said with the
// reason of the write that failed. false then.
bool CopyBackup(const char* source, const char* target, std::string* failure) {
  std::string reason;
  if (qv::CopyFileAtomically(source, target, &reason)) return true;
  const std::string message = qv::WriteFailureMessage("Error writing backup file", target, reason) +
                              "\n\nThe next save tries the backup again.";
  if (!failure)
    WarningBox("%s", message.c_str());
  else if (failure->empty())
    *failure = message;
  return false;
}

}  // namespace

int SaveSchematicToPath(const char* path) { return WriteDocument(path, false); }

bool BackupOnFirstSave(const char* path, int pages, std::string* failure) {
  if (!path || !path[0]) return true;
  char backup[kMaxPath];
  std::snprintf(backup, sizeof backup, "%s", path);
  ChangeFileExtension(backup, "bks", sizeof backup);
  if (FileExists(path) && !CopyBackup(path, backup, failure)) return false;
  if (pages < 2) return true;
  bool made = true;
  for (int i = 1; i <= pages; ++i) {
    char sheet[kMaxPath], sheetBackup[kMaxPath], extension[16];
    std::snprintf(sheet, sizeof sheet, "%s", path);
    std::snprintf(extension, sizeof extension, "s%2.2d", i);
    ChangeFileExtension(sheet, extension, sizeof sheet);
    if (!FileExists(sheet)) continue;
    std::snprintf(sheetBackup, sizeof sheetBackup, "%s", path);
    std::snprintf(extension, sizeof extension, "b%2.2d", i);
    ChangeFileExtension(sheetBackup, extension, sizeof sheetBackup);
    if (!CopyBackup(sheet, sheetBackup, failure)) made = false;
  }
  return made;
}

void OpenRecentFile(int id) {
  int slot = id - kRecentFileIdFirst;
  if (slot < 0 || slot >= kRecentFileSlots) return;
  std::string path = GetRecentFileEntry(slot);
  if (path.empty()) return;
  SetRecentFileEntry("", slot);
  AddRecentFile();
  OpenSchematicPath(path.c_str(), -1);
}
