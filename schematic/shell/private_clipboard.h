// The editor's private clipboard format.
#pragma once

// Registers the private format (at start).
void RegisterPrivateClipboardFormat();
// 1 when the clipboard holds the private format.
int PrivateClipboardAvailable();
// Edit > Paste Clipboard (244).
void PasteFromClipboard(void* owner);
