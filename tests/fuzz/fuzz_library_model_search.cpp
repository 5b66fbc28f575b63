// Model library files given to the editor's Search Model Library File: the
// definition is looked for by names of every kind, and the lines of the
// file are cut as the text views cut those too long to show, with the cut
// checked to keep every line and leave none too long.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/long_lines.h"
#include "common/message_box.h"
#include "tests/fuzz/fuzz_support.h"
#include "texteditor/model_search.h"

namespace {

std::size_t LineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++ends;
  }
  return ends;
}

void CheckCut(std::string_view text, std::size_t limit) {
  const std::string shown = qv::CutLongLines(text, limit);
  const qv::LongLines found = qv::FindLongLines(text, limit);
  if (qv::FindLongLines(shown, limit).count != 0) std::abort();
  if (LineEnds(shown) != LineEnds(text)) std::abort();
  if ((found.count == 0) != (shown == text)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qvfuzz::WriteFuzzFile("fuzz.lib", data, size);
  qv::ScopedScriptedMessages boxes;
  // The first word of the file names a model as often as any.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string first(text.substr(0, std::min<std::size_t>(text.find_first_of(" \t\r\n"), 64)));
  for (const std::string& name : {first, std::string("D1N4148"), std::string("AMP")})
    for (int type : {qv::texteditor::kSearchDevice, qv::texteditor::kSearchSubcircuit, qv::texteditor::kSearchEither})
      if (!name.empty()) qv::texteditor::ExtractLibraryModel(path, name, type);
  for (std::size_t limit : {std::size_t(1), std::size_t(3), std::size_t(40)}) CheckCut(text, limit);
  return 0;
}
