/*
 * Turns plain texts into their stored form and back, with one scramble text shared by the whole
 * process. SetModelScrambleText refuses other lengths in favour of the default, so the index
 * Combine takes modulo that length stays inside the text.
 */
#include "modeldb/model_scramble.h"

#include <algorithm>

#include "common/ini_file.h"

const char* const kDefaultModelScrambleText = "Kq7Vz3Lm0Rx8Tb2Hw5Nc9Pf4Yd6Gs1Ju?Ea!Xo@Mi#Z";

namespace {

std::string gScrambleText = kDefaultModelScrambleText;

void Combine(char* text, std::size_t length) {
  const std::string& key = ModelScrambleText();
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(text[i] ^ key[i % kModelScrambleLength]);
}

}  // namespace

const std::string& ModelScrambleText() { return gScrambleText; }

void SetModelScrambleText(std::string_view text) {
  gScrambleText = text.size() == kModelScrambleLength ? std::string(text) : std::string(kDefaultModelScrambleText);
}

void LoadModelScrambleSetting(const std::string& iniPath) {
  const std::string path = iniPath.empty() ? qv::SuiteIniPath() : iniPath;
  SetModelScrambleText(qv::GetProfileString(path, kModelScrambleSection, kModelScrambleKey, kDefaultModelScrambleText));
}

void UnscrambleIndexText(char* text, std::size_t length) {
  if (length >= 2) {
    Combine(text, length);
    std::reverse(text, text + length);
  }
  text[length] = '\0';
}

std::string ScrambleText(std::string_view plain) {
  std::string stored(plain);
  if (stored.size() >= 2) {
    // Key positions count from the start of the stored text, so the reversal comes first here and
    // last in UnscrambleIndexText: of "ABC", the C meets key byte 0. Swapping the two steps would
    // make stored texts unreadable.
    std::reverse(stored.begin(), stored.end());
    Combine(stored.data(), stored.size());
  }
  return stored;
}

std::string UnscrambleText(std::string_view stored) {
  std::string plain(stored);
  plain.push_back('\0');
  UnscrambleIndexText(plain.data(), stored.size());
  plain.pop_back();
  return plain;
}
