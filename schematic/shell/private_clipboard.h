// The editor's private clipboard format: Copy puts the paste buffer on the
// system clipboard in it, so that another running editor can paste the
// objects (clipboard_image.h holds the bytes' layout).
#pragma once

#include <cstdint>
#include <vector>

// The system clipboard as the private format uses it; the window layer
// provides it under the format's registered name.
class PrivateClipboardPort {
 public:
  virtual ~PrivateClipboardPort() = default;
  // Replaces the clipboard's contents with the bytes; false when the
  // clipboard could not be had.
  virtual bool Put(const std::vector<std::uint8_t>& bytes) = 0;
  // The bytes of the format on the clipboard; false when there are none.
  virtual bool Get(std::vector<std::uint8_t>* bytes) = 0;
  // Whether the clipboard holds the format.
  virtual bool Holds() = 0;
};

// Installs the port (not owned); returns the previous one. Without one the
// format is not available: nothing is written and nothing read.
PrivateClipboardPort* SetPrivateClipboardPort(PrivateClipboardPort* port);

// Puts the paste buffer on the clipboard; 1 when it was put there. A buffer
// the format does not carry (a junction or a graphic alone) leaves the
// clipboard as it was (0).
int WritePrivateClipboard();
// Reads the clipboard into the paste buffer: the bytes read, or 0 with the
// buffer empty.
int ReadPrivateClipboard();
// 1 when the clipboard holds the private format.
int PrivateClipboardAvailable();
// Edit > Paste Clipboard (244), and Edit > Paste with an empty buffer.
void PasteFromClipboard(void* owner);
