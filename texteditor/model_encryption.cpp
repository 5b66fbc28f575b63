#include "texteditor/model_encryption.h"

#include "common/message_box.h"

namespace qv::texteditor {

bool AskEncryptionNotice(const std::string& text) {
  // Not the editor's printf boxes: their buffer would cut the notice.
  return MessageBoxes(TextEditorCaptions()).AskQuestion(10, text) == 1;
}

int EncryptModelCommand(ModelEncryptionDialogs& dialogs) {
  static ModelEncryptionState state;
  return RunModelEncryption(state, dialogs, ModelKeyFilePath());
}

}  // namespace qv::texteditor
