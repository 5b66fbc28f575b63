// The scrambled texts of the model library database.
//
// Names, part numbers, symbol names, descriptions, model text lines and
// parameter names are stored scrambled: each byte is combined by exclusive or
// with the byte of a 43-character scramble text at the same position (modulo
// 43), and the result is stored reversed. A text of one character is stored
// plain. The scramble text is a built-in value that an installation may
// replace through QUORVANE.INI ([ModelDatabase] ScrambleText); the readers
// and the database builder take it from the same setting, so a database
// always reads back with the text it was built with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t kModelScrambleLength = 43;
constexpr const char* kModelScrambleSection = "ModelDatabase";
constexpr const char* kModelScrambleKey = "ScrambleText";
// The built-in scramble text, the setting's default.
extern const char* const kDefaultModelScrambleText;

// The scramble text in force: the one loaded last, else the default.
const std::string& ModelScrambleText();
// Takes the scramble text from the configuration file at iniPath: a value of
// exactly 43 characters replaces the default; a missing key, or a value of
// another length (which could not read the delivered files), leaves the
// default. An empty path uses the suite's QUORVANE.INI.
void LoadModelScrambleSetting(const std::string& iniPath = std::string());
// Sets the text directly (43 characters; anything else restores the
// default). For tests and the builder's command line.
void SetModelScrambleText(std::string_view text);

// Unscrambles the first length bytes of text in place and stores a NUL at
// position length; text must hold length + 1 bytes.
void UnscrambleIndexText(char* text, std::size_t length);
// The stored (scrambled) bytes of a plain text, and the way back.
std::string ScrambleText(std::string_view plain);
std::string UnscrambleText(std::string_view stored);
