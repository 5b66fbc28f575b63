// Model files handed to Encrypt Model File: any bytes are checked and
// encrypted or refused with a message; what is written must read back, the
// way the engine reads it, as the file's records (long lines cut into
// several).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_box.h"
#include "common/model_cipher.h"
#include "common/text_lines.h"
#include "tests/common/model_cipher_decryptor.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string keyData = qv::MakeModelKeyData(7);
  static const std::string keyPath = qvfuzz::WriteFuzzFile(
      qv::kModelKeyFileName, reinterpret_cast<const std::uint8_t*>(keyData.data()), keyData.size());
  const std::string in = qvfuzz::WriteFuzzFile("model.lib", data, size);
  const std::string out = qvfuzz::FuzzFolder() + "/model.mod";
  qv::ScopedScriptedMessages boxes;
  qv::ModelCipher cipher;
  cipher.SeedForTest(1);
  if (cipher.Init(keyPath, true) != 0) __builtin_trap();
  cipher.CheckEncryptable(in);
  if (cipher.Init(keyPath, true) != 0) __builtin_trap();
  if (cipher.Encrypt(in, out) != 1) return 0;
  std::string encrypted;
  if (!qv::ReadFileText(out, encrypted)) __builtin_trap();
  const qvtest::DecryptedModel back = qvtest::DecryptModelText(encrypted, keyData);
  if (!back.ok) __builtin_trap();
  std::vector<std::string> records;
  qv::ForEachModelCipherRecord(std::string_view(reinterpret_cast<const char*>(data), size), [&](std::string_view r) {
    records.emplace_back(r);
    return true;
  });
  if (back.lines != records) __builtin_trap();
  for (const std::string& record : records)
    if (record.size() > qv::kModelCipherRecordBytes) __builtin_trap();
  return 0;
}
