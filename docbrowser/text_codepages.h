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

// The text of a plain text file: UTF-8 when it is valid UTF-8 (a leading
// byte-order mark dropped), else read as code page 1252.
std::string TextFileBytesToUtf8(std::string bytes);

}  // namespace qv::docbrowser
