// The Open dialogs the launcher asks for a project file with. Logic hands a
// request to a FileChooser: the program's shows the toolkit's dialog, tests
// answer from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qv::launcher {

struct FileFilterSpec {
  std::string label;     // "Schematic files(*.sch)"
  std::string patterns;  // "*.sch" or "*.cir;*.sch"
};

struct OpenFileRequest {
  std::string title;
  std::string initialFolder;  // empty: the current folder
  std::vector<FileFilterSpec> filters;
  std::string defaultExtension;  // without the dot; empty: none
  // True: the file must exist. False: only its folder must (a new project),
  // and a file that exists must be writable.
  bool fileMustExist = true;
};

struct FileChoice {
  enum Outcome { kChosen, kCancelled, kFailed };
  Outcome outcome = kCancelled;
  std::string path;
  unsigned long errorCode = 0;  // kFailed: why the dialog could not be shown
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  virtual FileChoice Choose(const OpenFileRequest& request) = 0;
};

// Records every request and answers from a queue; cancels when it is empty.
class ScriptedFileChooser : public FileChooser {
 public:
  FileChoice Choose(const OpenFileRequest& request) override;
  void QueueChoice(const std::string& path) { answers_.push_back({FileChoice::kChosen, path, 0}); }
  void QueueFailure(unsigned long errorCode) { answers_.push_back({FileChoice::kFailed, "", errorCode}); }
  void QueueCancel() { answers_.push_back({}); }
  const std::vector<OpenFileRequest>& Requests() const { return requests_; }

 private:
  std::deque<FileChoice> answers_;
  std::vector<OpenFileRequest> requests_;
};

// A typed name without an extension gets the default one, unless a file of
// that very name exists.
std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExtension);

}  // namespace qv::launcher
