// The model file cipher of the schematic editor and the circuit text editor.
//
// An encrypted model file hides a vendor's model text from casual reading:
// each line is combined with bytes of a key data file delivered with the
// suite, written as hexadecimal digits whose first digit goes through a
// substitution table. This is obfuscation, not security: anyone holding the
// key data file (every installation has it) can turn the text back, and the
// simulator engine does exactly that. Users are told so before they encrypt.
//
// The same module recognises files that other tools have encrypted, so that
// neither the encryption nor the model import works on them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace qv {

// The key data file: a marker word (int32, little-endian) at the start, at
// kModelKeyMiddleMarker and as the last four bytes; every other byte is key
// data. The delivered file is made by MakeModelKeyData.
constexpr const char* kModelKeyFileName = "QVMODKEY.DAT";
constexpr std::uint32_t kModelKeyMarker = 0x51564B31;  // "1KVQ" in the file
constexpr std::size_t kModelKeyFileSize = 524288;
constexpr std::size_t kModelKeySizeTolerance = 0;
constexpr std::size_t kModelKeyMiddleMarker = 262144;
// The key start position of a file is drawn from [first, first + count).
constexpr std::uint32_t kModelKeyStartFirst = 4;
constexpr std::uint32_t kModelKeyStartCount = 65536;

// The format of an encrypted model file.
constexpr const char* kEncryptedModelTitle = "* Quorvane encrypted model file";
constexpr const char* kEncryptedBegin = ".ENCRYPTED";
constexpr const char* kEncryptedEnd = ".ENDENCRYPTED";
constexpr int kEncryptedFormatVersion = 100;
// The most bytes one record may hold (one length pair); a longer line of
// the model file is written as several records.
constexpr std::size_t kModelCipherRecordBytes = 255;
// The most lines an encrypted model file may hold.
constexpr int kModelCipherMaxLines = 63999;
// Characters standing for the first hexadecimal digit of an enciphered byte;
// none of them is a hexadecimal digit, nor 'Z' or 'X' (the end marker).
constexpr const char* kModelCipherSubstitution = "GHJKLMNPQRSTUVWY";
// The end marker of the cipher stream.
constexpr const char* kModelCipherEndMarker = "ZX";
// A stream line breaks once it holds this many digits.
constexpr int kModelCipherLineDigits = 128;

// A key byte folded into the printable range 32..126 before it is combined
// with a text byte by exclusive or.
inline unsigned char FoldModelKeyByte(unsigned char key) { return static_cast<unsigned char>(32 + key % 95); }

// The key data file's contents, made from a seed: the delivered file is
// MakeModelKeyData(kDeliveredModelKeySeed).
constexpr std::uint64_t kDeliveredModelKeySeed = 0x9E3779B97F4A7C15ull;
std::string MakeModelKeyData(std::uint64_t seed);

// The key data file in force: the QUORVANE.INI setting [Quorvane]
// ModelKeyFile when it is set, else the delivered QVMODKEY.DAT in the suite's
// model folder (<program folder>/../share/quorvane/models, or the source
// tree's resources/models for a build that was not installed).
constexpr const char* kModelKeySettingSection = "Quorvane";
constexpr const char* kModelKeySettingKey = "ModelKeyFile";
std::string ModelKeyFilePath(const std::string& iniPath = std::string());

// What another tool's encrypted or binary file begins with: 0 none, 1 an
// encrypted binary or LTspice file, 2 a PSpice file, 3 an HSPICE file. The
// whole line is compared, case-sensitive. With messages the kind is told in
// a box captioned "Encrypt Model".
int DetectForeignEncryption(std::string_view line, bool messages);

// Boxes captioned "Encrypt Model", without an owner.
void CipherMessageBox(const std::string& text);
// Kind 0 Yes/No, 2 Yes/No/Cancel, any other OK/Cancel: 1 Yes or OK, 0 No, -1 else.
int CipherQuestionBox(int kind, const std::string& text);

// One program's cipher: open the key data, check a model file, encrypt it.
// The order of use is Init, CheckEncryptable, Encrypt; Encrypt closes the key
// data in every case, and so do the refusals of CheckEncryptable.
class ModelCipher {
 public:
  ModelCipher();
  ~ModelCipher();
  ModelCipher(const ModelCipher&) = delete;
  ModelCipher& operator=(const ModelCipher&) = delete;

  // Opens and checks the key data file: 0 ready, else 101 (cannot open), 102
  // (size), 103 (no stream), 105/107/109 (first, middle, last marker wrong),
  // 106/108 (a marker's position cannot be reached), after the message
  // "ERROR: encrypt/decrypt function intialization error code=..." shown
  // whatever messages says. Closes a key file left open first.
  int Init(const std::string& keyPath, bool messages);
  // 1 when the model file may be encrypted; 0 after a message (and the key
  // data closed): already encrypted, another tool's encrypted file, cannot be
  // opened, or no model in it and the user did not say Yes.
  int CheckEncryptable(const std::string& modelPath);
  // Writes the encrypted copy of inputPath to outputPath: 1 written, 0 failed
  // after a message, with nothing written at outputPath (an old file there
  // stays as it was). Refuses an output that is the input file itself, more
  // records than the format holds and a file longer than the key data from
  // its start position.
  int Encrypt(const std::string& inputPath, const std::string& outputPath);

  bool ready() const { return ready_; }
  // Fixes the key start positions and filler of later encryptions (tests).
  void SeedForTest(std::uint32_t seed);

 private:
  void CloseKey();

  std::FILE* key_ = nullptr;
  bool ready_ = false;
  bool messages_ = true;
  bool seeded_ = false;
  std::mt19937 random_;
};

// The records of a model file's text, in order, each handed to record until
// it answers false (then false): one per line without its line end and
// trailing blanks, a line longer than kModelCipherRecordBytes cut into
// records of that many bytes, each again without trailing blanks.
bool ForEachModelCipherRecord(std::string_view text, const std::function<bool(std::string_view)>& record);

// The file name Encrypt Model File proposes for the encrypted copy: the
// extension of path replaced by ".qv.lib" when the upper-cased path holds
// ".LIB", else by ".qv.mod" when it holds ".MOD", else by ".mod".
std::string ProposedEncryptedModelPath(const std::string& path);

// True when both paths name the same file (the same file reached through
// links or other spellings included); false when either does not exist.
bool SameExistingFile(const std::string& a, const std::string& b);

}  // namespace qv
