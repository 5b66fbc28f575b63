// The editor's private clipboard format on the system clipboard, under the
// registered name "Quorvane Schematic".
#pragma once

// Makes Copy and Paste Clipboard use the system clipboard.
void InstallPrivateClipboard();
// At exit: the copied objects are handed to the desktop's clipboard
// manager, where one runs, so they can still be pasted after the editor
// ended. Without a manager they go with the editor.
void KeepPrivateClipboardAfterExit();
