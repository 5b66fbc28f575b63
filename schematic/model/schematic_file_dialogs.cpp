/*
 * Keeps one replaceable function that shows file dialogs, and passes every request through it.
 * ShowSchematicFileDialog falls back to a default, cancelled choice when no function is installed,
 * and ChooseTextFileToSave builds on it.
 */
#include "schematic/model/schematic_file_dialogs.h"

#include <utility>

#include "schematic/model/message_boxes.h"

namespace {

// Built on the first call, so a runner can be installed even while other static objects are still
// being constructed.
SchematicFileDialogRunner& Runner() {
  static SchematicFileDialogRunner runner;
  return runner;
}

}  // namespace

SchematicFileDialogRunner SetSchematicFileDialogRunner(SchematicFileDialogRunner runner) {
  SchematicFileDialogRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

SchematicFileChoice ShowSchematicFileDialog(void* owner, const FileDialogRequest& request, bool save) {
  if (!Runner()) return {};
  return Runner()(owner, request, save);
}

std::string ChooseTextFileToSave(void* owner, const std::string& title, const std::string& initialPath) {
  FileDialogRequest request;
  request.title = title;
  request.initialPath = initialPath;
  request.filters = {{"Text files(*.txt)", "*.txt"}, {"All files(*.*)", "*.*"}};
  request.defaultExtension = "TXT";
  SchematicFileChoice choice = ShowSchematicFileDialog(owner, request, true);
  if (choice.outcome == FileDialogResult::kFailed) {
    ErrorBox(0, "GetSaveFileName error 0x%lx", choice.errorCode);
    return {};
  }
  if (choice.outcome != FileDialogResult::kChosen) return {};
  return choice.path;
}
