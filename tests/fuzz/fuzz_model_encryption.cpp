// Model files given to Encrypt Model File, other tools' encrypted files
// among them: the command is run as both editors run it, with the suite's
// key data, and writes the encrypted copy into the harness's folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "common/message_box.h"
#include "common/model_cipher.h"
#include "common/model_encryption_command.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class Dialogs : public qv::ModelEncryptionDialogs {
 public:
  Dialogs(std::string input, std::string output) : input_(std::move(input)), output_(std::move(output)) {}
  bool AskNotice(const std::string&) override { return true; }
  std::string ChooseModelFile(const std::string&) override { return input_; }
  std::string ChooseEncryptedFile(const std::string&) override { return output_; }

 private:
  std::string input_, output_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string key = (std::filesystem::path(QV_SOURCE_DIR) / "resources/models" / qv::kModelKeyFileName).string();
  const std::string input = qvfuzz::WriteFuzzFile("fuzz.lib", data, size);
  const std::string output = qvfuzz::FuzzFolder() + "/fuzz.qv.lib";
  qv::ScopedScriptedMessages boxes;
  qv::ModelEncryptionState state;
  state.cipher.SeedForTest(1);
  Dialogs dialogs(input, output);
  qv::RunModelEncryption(state, dialogs, key);
  std::filesystem::remove(output);
  return 0;
}
