/*
 * Carries the session's paste buffer to and from the system clipboard as bytes, through an
 * installed port. Pasting first reads the bytes into the paste buffer, then runs the ordinary
 * buffer paste on it.
 */
#include "schematic/shell/private_clipboard.h"

#include "schematic/model/message_boxes.h"
#include "schematic/model/paste_items.h"
#include "schematic/model/schematic_state.h"
#include "schematic/shell/clipboard_image.h"
#include "schematic/shell/paste_placement.h"

namespace {

PrivateClipboardPort* gPort = nullptr;

}  // namespace

PrivateClipboardPort* SetPrivateClipboardPort(PrivateClipboardPort* port) {
  PrivateClipboardPort* previous = gPort;
  gPort = port;
  return previous;
}

int WritePrivateClipboard() {
  if (!gPort) return 0;
  const std::vector<std::uint8_t> bytes = WriteClipData(Session().gPasteBuffer);
  if (bytes.empty()) return 0;
  return gPort->Put(bytes) ? 1 : 0;
}

int ReadPrivateClipboard() {
  if (!gPort) return 0;
  std::vector<std::uint8_t> bytes;
  // A failed read also empties the paste buffer, so objects from an earlier copy are not pasted in
  // place of the clipboard's.
  if (!gPort->Get(&bytes) || bytes.empty()) {
    ClearPasteBuffer(Session().gPasteBuffer);
    return 0;
  }
  return static_cast<int>(ReadClipData(bytes.data(), bytes.size(), &Session().gPasteBuffer));
}

int PrivateClipboardAvailable() { return gPort && gPort->Holds() ? 1 : 0; }

void PasteFromClipboard(void* owner) {
  if (!ReadPrivateClipboard()) {
    InfoBox("Cannot retrieve clipboard paste data");
    return;
  }
  PasteBufferCommand(owner);
}
