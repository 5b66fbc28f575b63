/*
 * Writing and reading share one length limit, so a text cut on writing still fits.
 */
#include "viewer/plot/stored_texts.h"

namespace qv::viewer {

const char* StoredFileHeader() { return "*Orlenta 8.78  Win32"; }

void WriteStoredText(ByteWriter& out, std::string_view text) {
  WriteCountedString32(out, text.substr(0, kStoredTextLimit));
}

bool ReadStoredText(ByteReader& in, std::string* text) {
  CountedString read = ReadCountedString32(in, kStoredTextLimit);
  // An empty string counts as read; any other failure clears text so no old content remains.
  if (read.result != CountedStringResult::Ok && read.result != CountedStringResult::Empty) {
    text->clear();
    return false;
  }
  *text = std::move(read.text);
  return true;
}

}  // namespace qv::viewer
