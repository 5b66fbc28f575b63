/*
 * Turns a plain SPICE model file into encrypted text by XORing its lines with bytes from a key
 * data file. Init checks and opens the key file, CheckEncryptable decides whether the model may be
 * encrypted, and Encrypt cuts the text into records, encodes them through StreamWriter and
 * replaces the output file. The three share key_ and ready_: a refusal or a finished encryption
 * closes the key, so each call of Encrypt needs a successful Init before it.
 */
#include "common/model_cipher.h"
#include "common/regular_file.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"
#include "common/ini_file.h"
#include "common/message_box.h"
#include "common/program_start.h"
#include "common/text_lines.h"
#include "common/write_failure.h"

namespace qv {

namespace {

constexpr const char* kCipherCaption = "Encrypt Model";

void InitFailure(int code) {
  CipherMessageBox("ERROR: encrypt/decrypt function intialization error code=" + std::to_string(code) +
                   "\nContact Morvek Development support");
}

// Builds the word from its bytes, lowest first, so the result does not depend on the machine's
// byte order. The top byte is made unsigned before the shift, since 128 or more shifted by 24 does
// not fit a signed int.
bool ReadWord(std::FILE* file, std::uint32_t* word) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *word = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}

// Writes the byte order ReadWord expects. The string must already hold at + 4 bytes, as nothing is
// appended.
void PutWord(std::string* out, std::size_t at, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<char>((word >> (8 * i)) & 0xFF);
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return line.substr(i);
}

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
  return line;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes the cipher stream: pairs of digits with the line-break rule of the
// format (a length pair and the end marker never break a line).
class StreamWriter {
 public:
  explicit StreamWriter(std::string* out) : out_(out) {}
  void Header(const std::string& digits) {
    *out_ += digits;
    count_ = 20;
  }
  // Counts its digits but does not break the line, so a run of empty records, each a lone length
  // pair, can carry the count past the limit. The next BytePair then breaks the line, which is why
  // Advance tests with >= and not for equality.
  void LengthPair(unsigned value) {
    Hex(value, false);
    count_ += 2;
  }
  void BytePair(unsigned value) {
    Hex(value, true);
    Advance();
  }
  void EndMarker() {
    *out_ += kModelCipherEndMarker;
    count_ += 2;
  }
  void Filler(std::mt19937* random) {
    while (count_ < kModelCipherLineDigits) {
      Hex(std::uniform_int_distribution<unsigned>(0, 254)(*random), false);
      count_ += 2;
    }
  }

 private:
  // Only the high digit can be substituted: for 0x3A the 3 is looked up in the substitution table
  // and the A is written as it is. The value must be below 256, because value >> 4 indexes sixteen
  // entries.
  void Hex(unsigned value, bool substitute) {
    static const char kDigits[] = "0123456789ABCDEF";
    *out_ += substitute ? kModelCipherSubstitution[value >> 4] : kDigits[value >> 4];
    *out_ += kDigits[value & 15];
  }
  void Advance() {
    count_ += 2;
    if (count_ >= kModelCipherLineDigits) {
      *out_ += '\n';
      count_ = 0;
    }
  }
  std::string* out_;
  int count_ = 0;
};

}  // namespace

// A seed of 0 becomes 1, because xorshift maps zero to itself and would yield nothing but zeros;
// seeds 0 and 1 therefore give the same data. The markers are written over the stream afterwards,
// at the three places Init checks.
std::string MakeModelKeyData(std::uint64_t seed) {
  std::string data(kModelKeyFileSize, '\0');
  // A xorshift stream: plenty for obfuscation, and the same on every machine.
  std::uint64_t x = seed ? seed : 1;
  for (char& c : data) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x >> 24);
  }
  PutWord(&data, 0, kModelKeyMarker);
  PutWord(&data, kModelKeyMiddleMarker, kModelKeyMarker);
  PutWord(&data, kModelKeyFileSize - 4, kModelKeyMarker);
  return data;
}

// A path in the settings wins and is returned unchecked; Init finds out whether the file exists.
// Otherwise the folder is found relative to the program, with the build's own models folder as a
// fallback where one is defined.
std::string ModelKeyFilePath(const std::string& iniPath) {
  const std::string ini = iniPath.empty() ? SuiteIniPath() : iniPath;
  std::string path = GetProfileString(ini, kModelKeySettingSection, kModelKeySettingKey, "");
  if (!path.empty()) return path;
  std::string folder = SuiteProgramFolder() + "/../share/quorvane/models";
#ifdef QV_SOURCE_MODELS_DIR
  if (!IsFolder(folder)) folder = QV_SOURCE_MODELS_DIR;
#endif
  return folder + "/" + kModelKeyFileName;
}

// Compares the whole line, case included, so the caller must strip blanks from both ends first.
// Returns 0 when no marker matches.
int DetectForeignEncryption(std::string_view line, bool messages) {
  struct Foreign {
    const char* line;
    int kind;
    const char* message;
  };
  static const Foreign kForeign[] = {
      {"$CDNENCSTART", 2, "This file contains PSpice encrypted models"},
      {"<Binary File>", 1, "This is an encrypted binary model file"},
      {"* LTspice Encrypted File", 1, "This is a LTspice encrypted model file"},
      {".prot FREELIB", 3, "This file contains HSPICE encrypted models"},
  };
  for (const Foreign& f : kForeign) {
    if (line != f.line) continue;
    if (messages) CipherMessageBox(f.message);
    return f.kind;
  }
  return 0;
}

void CipherMessageBox(const std::string& text) {
  BoxRequest request;
  request.caption = kCipherCaption;
  request.text = text;
  request.buttons = BoxButtons::Ok;
  CurrentMessageUi().Show(request);
}

// Kind 0 asks yes or no, 2 adds cancel, and any other value gives OK and Cancel. CheckEncryptable
// reads a result of 1 as yes.
int CipherQuestionBox(int kind, const std::string& text) {
  BoxRequest request;
  request.caption = kCipherCaption;
  request.text = text;
  request.icon = BoxIcon::Question;
  request.buttons = kind == 0 ? BoxButtons::YesNo : kind == 2 ? BoxButtons::YesNoCancel : BoxButtons::OkCancel;
  return QuestionResult(CurrentMessageUi().Show(request));
}

ModelCipher::ModelCipher() = default;

ModelCipher::~ModelCipher() { CloseKey(); }

// May be called repeatedly: clearing key_ keeps the destructor from closing the same stream twice.
void ModelCipher::CloseKey() {
  if (key_) std::fclose(key_);
  key_ = nullptr;
  ready_ = false;
}

// Setting seeded_ makes Encrypt skip its clock seed, so the start position, header number and
// filler can be repeated.
void ModelCipher::SeedForTest(std::uint32_t seed) {
  random_.seed(seed);
  seeded_ = true;
}

// Each step runs only while code is 0, so the first failure is the one reported and key_ is not
// used unless it was opened. A failure is shown whatever the messages flag says.
int ModelCipher::Init(const std::string& keyPath, bool messages) {
  CloseKey();
  messages_ = messages;
  int code = 0;
  struct stat st;
  if (::stat(keyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    code = 101;
  } else {
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    // The sizes are unsigned, so the smaller is taken from the larger; a plain subtraction would
    // wrap round for a short file.
    const std::size_t difference = size > kModelKeyFileSize ? size - kModelKeyFileSize : kModelKeyFileSize - size;
    if (difference > kModelKeySizeTolerance) code = 102;
  }
  if (code == 0) {
    key_ = qv::OpenRegularStream(keyPath, "rb");
    if (!key_) code = 103;
  }
  std::uint32_t word = 0;
  if (code == 0 && ReadWord(key_, &word) && word != kModelKeyMarker) code = 105;
  if (code == 0 && std::fseek(key_, static_cast<long>(kModelKeyMiddleMarker), SEEK_SET) != 0) code = 106;
  if (code == 0 && ReadWord(key_, &word) && word != kModelKeyMarker) code = 107;
  // Measured from the end, so a file whose size differs within the tolerance is still checked at
  // its own last word.
  if (code == 0 && std::fseek(key_, -4, SEEK_END) != 0) code = 108;
  if (code == 0 && ReadWord(key_, &word) && word != kModelKeyMarker) code = 109;
  if (code != 0) {
    InitFailure(code);
    CloseKey();
    return code;
  }
  ready_ = true;
  return 0;
}

// Returns 1 to go ahead. A return of 0 also closes the key, so an Encrypt called regardless would
// refuse. The first pass looks through the whole file for this format's own marker before any
// foreign one is reported.
int ModelCipher::CheckEncryptable(const std::string& modelPath) {
  std::vector<std::string> lines;
  const bool read = ReadTextLines(modelPath, lines);
  if (read) {
    for (const std::string& line : lines) {
      if (WithoutLeadingBlanks(line).starts_with(kEncryptedBegin)) {
        if (messages_) CipherMessageBox("This model file is already encrypted");
        CloseKey();
        return 0;
      }
    }
  }
  if (!read) {
    if (messages_) CipherMessageBox("ERROR: cannot open model file:\n" + modelPath);
    CloseKey();
    return 0;
  }
  int models = 0;
  for (const std::string& raw : lines) {
    const std::string line = WithoutTrailingBlanks(raw);
    if (line.empty()) continue;
    const std::string_view text = WithoutLeadingBlanks(line);
    if (StartsWithNoCase(text, ".SUBCKT") || StartsWithNoCase(text, ".MODEL")) ++models;
    if (DetectForeignEncryption(text, messages_) != 0) {
      if (messages_) CipherMessageBox("This model file cannot be encrypted");
      CloseKey();
      return 0;
    }
  }
  if (models == 0) {
    // With messages off nobody can be asked, so a file without models is refused.
    const bool yes =
        messages_ &&
        CipherQuestionBox(0, "This file does not contain any SPICE models.\n\nDo you want to continue?") == 1;
    if (!yes) {
      CloseKey();
      return 0;
    }
  }
  return 1;
}

int ModelCipher::Encrypt(const std::string& inputPath, const std::string& outputPath) {
  auto fail = [&](const std::string& why) {
    if (!why.empty() && messages_) CipherMessageBox(why);
    if (messages_) CipherMessageBox("Encrypt model file failed");
    CloseKey();
    return 0;
  };
  if (!ready_ || !key_) {
    if (messages_) CipherMessageBox("ERROR: encrypt model error code=201\nContact Morvek Development support");
    return 0;
  }
  std::string input;
  if (!ReadFileText(inputPath, input)) return fail("ERROR: cannot open model file:\n" + inputPath);
  // Written over its own input, the plain text would be gone for good.
  if (SameExistingFile(inputPath, outputPath))
    return fail("The encrypted model cannot be written over the model file itself:\n" + outputPath);

  if (!seeded_) {
    random_.seed(static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    seeded_ = true;
  }
  const std::uint32_t start =
      kModelKeyStartFirst + std::uniform_int_distribution<std::uint32_t>(0, kModelKeyStartCount - 1)(random_);
  // The key data runs from the start position to the last marker word.
  std::vector<unsigned char> key(kModelKeyFileSize);
  if (std::fseek(key_, static_cast<long>(start), SEEK_SET) != 0)
    return fail("ERROR: encrypt model error code=205\nContact Morvek Development support");
  std::size_t keyBytes = std::fread(key.data(), 1, key.size(), key_);
  // The last four bytes read are left out as the marker: 1000 bytes read leave 996 usable. Fewer
  // than four give 0 instead of wrapping round.
  keyBytes = keyBytes >= 4 ? keyBytes - 4 : 0;

  std::string out = kEncryptedModelTitle;
  out += '\n';
  out += kEncryptedBegin;
  out += '\n';
  // The fields take 4 + 8 + 4 + 8 = 24 digits, which fit with the closing zero. The last one is
  // the start position, without which a reader could not line up the key bytes again.
  char header[32];
  std::snprintf(header, sizeof header, "%04X%08X%04X%08X", kEncryptedFormatVersion, kModelKeyMarker,
                std::uniform_int_distribution<unsigned>(0, 15999)(random_), start);
  StreamWriter stream(&out);
  stream.Header(header);
  std::size_t used = 0;
  int count = 0;
  std::string why;
  const bool written = ForEachModelCipherRecord(input, [&](std::string_view record) {
    // Records are counted, not lines: a line cut into three counts three times, against the limit
    // and in the closing message.
    ++count;
    if (count > kModelCipherMaxLines) {
      // Told whatever the messages flag says: the user must know why.
      CipherMessageBox("Model file size exceeds encrypt function limit");
      return false;
    }
    // Tested before anything of the record is written, which keeps key[used++] within the usable
    // bytes. With 996 usable and 990 used, a record of 10 is refused. The position runs on from
    // record to record, so no key position serves twice in one file.
    if (used + record.size() > keyBytes) {
      why = "The model file is too long for the encryption key data";
      return false;
    }
    stream.LengthPair(static_cast<unsigned>(record.size()));
    for (unsigned char c : record) stream.BytePair(c ^ FoldModelKeyByte(key[used++]));
    return true;
  });
  // At the record limit why is still empty, and fail then shows only its general message.
  if (!written) return fail(why);
  stream.EndMarker();
  stream.Filler(&random_);
  out += "\n";
  out += kEncryptedEnd;
  out += "\n\n";
  // The output file is first touched here, with the whole text ready in memory, so the failures
  // above leave an existing file as it was.
  FileReplacement file(outputPath, WriteSafety::Durable, Folders::kMade);
  if (!file.open())
    return fail(WriteFailureMessage("ERROR: cannot open encrypted model output file", outputPath, file.FailureText()));
  if (!file.Write(out) || !file.Commit())
    return fail(WriteFailureMessage("ERROR: cannot write encrypted model output file", outputPath, file.FailureText()));
  CloseKey();
  if (messages_) CipherMessageBox("Encrypted model [" + std::to_string(count) + " lines] written to:\n" + outputPath);
  return 1;
}

// The loop tests at its end, so an empty line still yields one empty record and keeps its place. A
// line one byte longer than kModelCipherRecordBytes yields two records, one of exactly that length
// yields one. The view passed to the callback is valid only during the call. A false return stops
// the walk and is handed on.
bool ForEachModelCipherRecord(std::string_view text, const std::function<bool(std::string_view)>& record) {
  for (const std::string& raw : SplitLines(text)) {
    const std::string line = WithoutTrailingBlanks(raw);
    std::size_t at = 0;
    do {
      if (!record(WithoutTrailingBlanks(line.substr(at, kModelCipherRecordBytes)))) return false;
      at += kModelCipherRecordBytes;
    } while (at < line.size());
  }
  return true;
}

// "parts/opamp.lib" becomes "parts/opamp.qv.lib", and "opamp.txt" becomes "opamp.mod". The
// upper-case copy serves only the search; the result keeps the case of the path given.
std::string ProposedEncryptedModelPath(const std::string& path) {
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char* extension = upper.find(".LIB") != std::string::npos   ? ".qv.lib"
                          : upper.find(".MOD") != std::string::npos ? ".qv.mod"
                                                                    : ".mod";
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "v1.2/opamp" has no extension and becomes
  // "v1.2/opamp.mod".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + extension;
}

// Compares device and inode rather than names, so links and different spellings of one path are
// recognised. If either file does not exist, as with a new output file, the answer is false.
bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace qv
