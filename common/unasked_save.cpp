#include "common/unasked_save.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/ini_file.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr const char* kNoteOriginal = "UnaskedSaveOf";
constexpr const char* kNoteSaved = "UnaskedSaveAs";
// Names tried beside the file before the save gives up.
constexpr int kMaxOtherNames = 9999;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

}  // namespace

std::string FreeNameBeside(const std::string& path) {
  const fs::path file(path);
  const std::string stem = file.stem().string(), extension = file.extension().string();
  for (int n = 1; n <= kMaxOtherNames; ++n) {
    const fs::path other = file.parent_path() / (stem + std::to_string(n) + extension);
    if (!Exists(other)) return other.string();
  }
  return std::string();
}

std::string UnusedName(const std::string& path) { return Exists(path) ? FreeNameBeside(path) : path; }

std::string UnusedNameInHome(const std::string& fileName) {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) return std::string();
  return UnusedName((fs::path(home) / fs::path(fileName).filename()).string());
}

void NoteUnaskedSave(const std::string& iniPath, const char* section, const std::string& original,
                     const std::string& saved) {
  if (iniPath.empty()) return;
  std::error_code error;
  const std::string fullOriginal = original.empty() ? original : fs::absolute(original, error).string();
  const std::string fullSaved = fs::absolute(saved, error).string();
  IniDocument ini;
  ini.Load(iniPath);
  ini.Set(section, kNoteOriginal, fullOriginal);
  ini.Set(section, kNoteSaved, fullSaved);
  ini.Save(iniPath);
}

std::pair<std::string, std::string> TakeUnaskedSaveNote(const std::string& iniPath, const char* section) {
  if (iniPath.empty()) return {};
  IniDocument ini;
  ini.Load(iniPath);
  std::pair<std::string, std::string> note{ini.GetString(section, kNoteOriginal, ""),
                                           ini.GetString(section, kNoteSaved, "")};
  if (note.second.empty()) return {};
  // Said once: the note goes before the box shows.
  ini.Set(section, kNoteOriginal, std::nullopt);
  ini.Set(section, kNoteSaved, std::nullopt);
  ini.Save(iniPath);
  return note;
}

std::string UnaskedSaveNoteText(const std::string& program, const std::string& document, const std::string& original,
                                const std::string& saved) {
  const std::string ended = "The " + program + " was ended without being asked (a session end) while ";
  if (original.empty()) {
    return ended + "a new document had changes.\n\nThey were saved as:\n" + saved +
           "\n\nThe document had never been saved before.";
  }
  return ended + document + " had changes.\n\nThey were saved as:\n" + saved + "\n\nnot over " + original +
         ", which is as it was last saved.";
}

class LoggedBoxes::Ui : public MessageUi {
 public:
  Ui(std::string program, MessageUi* previous) : program_(std::move(program)), previous_(previous) {}
  BoxAnswer Show(const BoxRequest& request) override {
    std::fprintf(stderr, "%s: %s: %s\n", program_.c_str(), request.caption.c_str(), request.text.c_str());
    switch (request.buttons) {
      case BoxButtons::Ok: return BoxAnswer::Ok;
      case BoxButtons::OkCancel:
      case BoxButtons::YesNoCancel: return BoxAnswer::Cancel;
      case BoxButtons::YesNo: return BoxAnswer::No;
    }
    return BoxAnswer::Closed;
  }
  void RequestQuit(int exitCode) override { previous_->RequestQuit(exitCode); }

 private:
  std::string program_;
  MessageUi* previous_;
};

LoggedBoxes::LoggedBoxes(std::string program)
    : ui_(std::make_unique<Ui>(std::move(program), &CurrentMessageUi())) {
  previous_ = SetMessageUi(ui_.get());
}

LoggedBoxes::~LoggedBoxes() { SetMessageUi(previous_); }

}  // namespace qv
