/*
 * Runs one encryption as a chain of steps in which a cancel or refusal returns 0 at once, passing
 * the chosen paths to the cipher kept in the state, which needs Init, CheckEncryptable and Encrypt
 * in that order.
 */
#include "common/model_encryption_command.h"

namespace qv {

const char* const kModelEncryptionNotice =
    "Model encryption function notice:\n\n"
    "There is no decryption function. An encrypted model file\n"
    "cannot be converted back to a plain text version.\n\n"
    "When saving the encrypted model, you should not overwrite the\n"
    "original model file. Always specify a different output filename.\n"
    "It is the user's responsibility to keep the original plain text version.\n\n"
    "The encryption only hides the model text from casual reading: it is an\n"
    "obfuscation, not a security measure. The simulator reads the text back,\n"
    "and so can anyone who has the suite's key data.\n\n"
    "User assumes all risks in distributing an encrypted model file.\n\n"
    "Do you want to continue?";

int RunModelEncryption(ModelEncryptionState& state, ModelEncryptionDialogs& dialogs, const std::string& keyPath) {
  if (!state.noticeShown) {
    // Set before the answer: the notice is shown once whatever it is.
    state.noticeShown = true;
    if (!dialogs.AskNotice(kModelEncryptionNotice)) return 0;
  }
  const std::string input = dialogs.ChooseModelFile(state.lastModelFile);
  if (input.empty()) return 0;
  // Kept before the checks, so even a file they refuse is handed to the next file dialog.
  state.lastModelFile = input;
  if (state.cipher.Init(keyPath, true) != 0) return 0;
  if (state.cipher.CheckEncryptable(input) != 1) return 0;
  const std::string output = dialogs.ChooseEncryptedFile(ProposedEncryptedModelPath(input));
  // The string comparison catches the same spelling, SameExistingFile links and other spellings.
  // An empty path is a cancel and gets no message.
  if (output.empty() || output == input || SameExistingFile(input, output)) {
    if (!output.empty())
      CipherMessageBox("The encrypted model cannot be written over the model file itself:\n" + output);
    // The key data is still open here; the Init of the next run closes it first.
    return 0;
  }
  return state.cipher.Encrypt(input, output);
}

}  // namespace qv
