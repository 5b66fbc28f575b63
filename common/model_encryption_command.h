// Encrypt Model File, as the schematic editor and the circuit text editor
// both run it: the notice (once per program run), the model file, the key
// data and its checks, the output file, the encryption. Each program brings
// its own dialogs and its own caption for the notice.
#pragma once

#include <string>

#include "common/model_cipher.h"

namespace qv {

// The notice shown before the first encryption of a program run. It says
// that the encryption is an obfuscation and not a security measure.
extern const char* const kModelEncryptionNotice;

// The dialogs of one program.
class ModelEncryptionDialogs {
 public:
  virtual ~ModelEncryptionDialogs() = default;
  // The notice as a Yes/No question with the information icon: true for Yes.
  virtual bool AskNotice(const std::string& text) = 0;
  // "Encrypt SPICE Model File": the chosen existing file, "" on a cancel or a
  // dialog error (the dialog has reported its error).
  virtual std::string ChooseModelFile(const std::string& lastPath) = 0;
  // "Save Encrypted Model As", starting at proposed: "" on a cancel or error.
  virtual std::string ChooseEncryptedFile(const std::string& proposed) = 0;
};

// What the command keeps for the program run.
struct ModelEncryptionState {
  bool noticeShown = false;
  std::string lastModelFile;
  ModelCipher cipher;
};

// Runs the command with the key data file keyPath: 1 when an encrypted file
// was written, 0 otherwise (every failure has been told, a cancel is silent).
// An output file that is the model file itself is refused before anything is
// written.
int RunModelEncryption(ModelEncryptionState& state, ModelEncryptionDialogs& dialogs, const std::string& keyPath);

}  // namespace qv
