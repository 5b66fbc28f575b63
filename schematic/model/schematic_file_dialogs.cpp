#include "schematic/model/schematic_file_dialogs.h"

#include <utility>

namespace {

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
