// Export dialogs answered from a script: the save dialog gives the next
// path (cancels when none is left), each option form gets its fields
// changed by the next edit (cancels when none is left) and then OK, run
// until the form's check lets it close or the edits run out.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "viewer/shell/export_dialogs.h"

namespace qv::viewer::testing {

class ScriptedExportDialogs : public ExportDialogUi {
 public:
  ScriptedExportDialogs() : previous_(SetExportDialogUi(this)) {}
  ~ScriptedExportDialogs() override { SetExportDialogUi(previous_); }

  bool ChooseSaveFile(const SaveFileRequest& request, std::string* path) override {
    requests.push_back(request);
    if (paths.empty()) return false;
    *path = paths.front();
    paths.pop_front();
    return true;
  }
  bool RunOptionsForm(OptionsForm& form) override {
    titles.push_back(form.title);
    while (!edits.empty()) {
      edits.front()(form);
      edits.pop_front();
      if (!form.accept || form.accept(form)) return true;
    }
    return false;
  }

  std::deque<std::string> paths;
  std::deque<std::function<void(OptionsForm&)>> edits;
  std::vector<SaveFileRequest> requests;
  std::vector<std::string> titles;

 private:
  ExportDialogUi* previous_;
};

// An edit that changes nothing: the form's OK as it opened.
inline void KeepAsShown(OptionsForm&) {}

}  // namespace qv::viewer::testing
