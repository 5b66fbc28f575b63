// The editor's private clipboard data, which any program can put on the
// clipboard: read into a paste buffer; what was read is written again and
// must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/message_box.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/clipboard_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScopedSchematicState state;
  qv::ScopedScriptedMessages boxes;
  PasteBuffer buffer;
  if (ReadClipData(data, size, &buffer) == 0) return 0;
  const std::vector<std::uint8_t> once = WriteClipData(buffer);
  if (once.empty()) return 0;
  PasteBuffer again;
  // A single empty text leaves the empty string after it unread.
  const std::size_t read = ReadClipData(once.data(), once.size(), &again);
  if (read == 0 || read > once.size()) __builtin_trap();
  if (WriteClipData(again) != once) __builtin_trap();
  return 0;
}
