// The editor's private clipboard format.
#pragma once

// Registers the private format (at start).
void RegisterPrivateClipboardFormat();
// Puts the paste buffer on the clipboard in the private format; 1 when it
// was put there. Not written yet: the clipboard is left as it is (0).
int WritePrivateClipboard();
// 1 when the clipboard holds the private format.
int PrivateClipboardAvailable();
// Edit > Paste Clipboard (244).
void PasteFromClipboard(void* owner);
