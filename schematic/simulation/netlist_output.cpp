/*
 * Formats each text completely in the C locale before one write by length puts it into the stream.
 */
#include "schematic/simulation/netlist_output.h"

#include <cstdarg>

#include "common/c_locale.h"

void NetPrintf(std::FILE* stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = qv::FormatCV(format, args);
  va_end(args);
  NetPuts(stream, text);
}

void NetPuts(std::FILE* stream, const std::string& text) {
  // The write's result is dropped, so a failure shows only in the stream's error flag.
  if (stream && !text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

std::string NetFormat(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = qv::FormatCV(format, args);
  va_end(args);
  return text;
}
