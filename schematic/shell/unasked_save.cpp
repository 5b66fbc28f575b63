#include "schematic/shell/unasked_save.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/file_stamp.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/subckt_view.h"
#include "schematic/shell/document_lifecycle.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteSection = "Schematic";
constexpr const char* kNoteOriginal = "UnaskedSaveOf";
constexpr const char* kNoteSaved = "UnaskedSaveAs";
// Names tried beside the file before the save gives up.
constexpr int kMaxOtherNames = 9999;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The file at path is the one this document read in whole or last saved,
// unchanged since; or there is none.
bool DocumentOwnsFile(const char* path) {
  if (!Exists(path)) return true;
  if (Doc().gSchematicReadCode != 0 || !Doc().gFileStamp.exists) return false;
  return qv::StampOf(path) == Doc().gFileStamp;
}

// Every box goes to the log with the answer that changes nothing.
class LoggedMessageUi : public qv::MessageUi {
 public:
  explicit LoggedMessageUi(qv::MessageUi* previous) : previous_(previous) {}
  qv::BoxAnswer Show(const qv::BoxRequest& request) override {
    std::fprintf(stderr, "galder32: %s: %s\n", request.caption.c_str(), request.text.c_str());
    switch (request.buttons) {
      case qv::BoxButtons::Ok: return qv::BoxAnswer::Ok;
      case qv::BoxButtons::OkCancel:
      case qv::BoxButtons::YesNoCancel: return qv::BoxAnswer::Cancel;
      case qv::BoxButtons::YesNo: return qv::BoxAnswer::No;
    }
    return qv::BoxAnswer::Closed;
  }
  void RequestQuit(int exitCode) override { previous_->RequestQuit(exitCode); }

 private:
  qv::MessageUi* previous_;
};

}  // namespace

struct NobodyToAsk::Kept {
  explicit Kept(qv::MessageUi* previous) : log(previous) {}
  LoggedMessageUi log;
  qv::MessageUi* previousUi = nullptr;
  SubcktSymbolUpdater previousUpdater;
};

NobodyToAsk::NobodyToAsk() : kept_(std::make_unique<Kept>(&qv::CurrentMessageUi())) {
  kept_->previousUi = qv::SetMessageUi(&kept_->log);
  kept_->previousUpdater = SetSubcktSymbolUpdater(nullptr);
}

NobodyToAsk::~NobodyToAsk() {
  SetSubcktSymbolUpdater(std::move(kept_->previousUpdater));
  qv::SetMessageUi(kept_->previousUi);
}

std::string UnaskedSavePath(const char* path) {
  if (DocumentOwnsFile(path)) return path;
  const fs::path file(path);
  const std::string stem = file.stem().string(), extension = file.extension().string();
  for (int n = 1; n <= kMaxOtherNames; ++n) {
    const fs::path other = file.parent_path() / (stem + std::to_string(n) + extension);
    if (!Exists(other)) return other.string();
  }
  return std::string();
}

namespace {

// Writes the document as target in place of original (its name), keeping
// target as its name once written.
int SaveUnaskedAs(const std::string& original, const std::string& target, std::string* savedInstead) {
  if (target.empty()) {
    ErrorBox(0, "Error writing to schematic file:\n%s", original.c_str());
    return 0;
  }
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
  const std::string target = UnaskedSavePath((fs::path(home) / name).c_str());
  return SaveUnaskedAs(original, target, savedInstead);
}

void NoteUnaskedSave(const std::string& original, const std::string& saved) {
  if (!Session().gIniPath[0]) return;
  std::error_code error;
  const std::string fullOriginal = fs::absolute(original, error).string();
  const std::string fullSaved = fs::absolute(saved, error).string();
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);
  ini.Set(kNoteSection, kNoteOriginal, fullOriginal);
  ini.Set(kNoteSection, kNoteSaved, fullSaved);
  ini.Save(Session().gIniPath);
}

void ShowUnaskedSaveNote() {
  if (!Session().gIniPath[0]) return;
  qv::IniDocument ini;
  ini.Load(Session().gIniPath);
  const std::string original = ini.GetString(kNoteSection, kNoteOriginal, "");
  const std::string saved = ini.GetString(kNoteSection, kNoteSaved, "");
  if (saved.empty()) return;
  // Said once: the note goes before the box shows.
  ini.Set(kNoteSection, kNoteOriginal, std::nullopt);
  ini.Set(kNoteSection, kNoteSaved, std::nullopt);
  ini.Save(Session().gIniPath);
  InfoBox(
      "The editor was ended without being asked (a session end) while the schematic had changes.\n\n"
      "They were saved as:\n%s\n\nnot as %s: the editor had not read that file as it is now, or could not "
      "write there.",
      saved.c_str(), original.c_str());
}
