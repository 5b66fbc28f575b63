#include "schematic/shell/private_clipboard.h"

void RegisterPrivateClipboardFormat() {}
int WritePrivateClipboard() { return 0; }
int PrivateClipboardAvailable() { return 0; }
void PasteFromClipboard(void*) {}
