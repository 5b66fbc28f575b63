// The editor's private clipboard format on the system clipboard, under the
// registered name "Quorvane Schematic".
#pragma once

// Makes Copy and Paste Clipboard use the system clipboard.
void InstallPrivateClipboard();
