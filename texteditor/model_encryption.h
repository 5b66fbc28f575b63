// Tools > Model Utilities > Encrypt Model File in the circuit text editor:
// the suite's model cipher (common/model_cipher.h) with the editor's
// dialogs and caption.
#pragma once

#include "common/model_encryption_command.h"

namespace qv::texteditor {

// The notice, shown once per process as a Yes/No question captioned
// "Quorvane Editor" with the information icon.
bool AskEncryptionNotice(const std::string& text);
// Runs the command with the key data file of the suite's setting: 1 when an
// encrypted file was written.
int EncryptModelCommand(ModelEncryptionDialogs& dialogs);

}  // namespace qv::texteditor
