// The single-byte code pages the browser meets: code page 437 of MS-DOS text
// files and code page 1252 of Windows text and of RTF's \'hh escapes. The
// browser keeps text as UTF-8 in memory.
#pragma once

#include <string>
#include <string_view>

namespace qv::docbrowser {

void AppendUtf8(std::string& out, char32_t cp);
// Decodes the sequence at text[pos]; advances pos. A malformed byte gives
// U+FFFD and advances by one.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
bool IsValidUtf8(std::string_view text);

char32_t Cp437ToUnicode(unsigned char c);
char32_t Cp1252ToUnicode(unsigned char c);
// The code page byte of a character, or -1 when the page has none.
int UnicodeToCp437(char32_t cp);
int UnicodeToCp1252(char32_t cp);

std::string Cp437ToUtf8(std::string_view bytes);
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a code page 437 byte become '?'.
std::string Utf8ToCp437(std::string_view text);

// How a plain text file's bytes hold its text (UTF-8 when they are valid
// UTF-8, a leading byte-order mark dropped, else code page 1252), so that a
// save writes it the way it was read.
enum class TextEncoding { kUtf8, kUtf8WithMark, kCp1252 };
TextEncoding DetectTextEncoding(std::string_view bytes);
std::string TextBytesToUtf8(std::string bytes, TextEncoding encoding);
// The bytes of text in encoding. Text with a character code page 1252 has
// no byte for is written as UTF-8 instead, so nothing typed is lost (the
// file then reads back as UTF-8).
std::string Utf8ToTextBytes(std::string text, TextEncoding encoding);

}  // namespace qv::docbrowser
