#include "schematic/shell/private_clipboard.h"

void RegisterPrivateClipboardFormat() {}
int PrivateClipboardAvailable() { return 0; }
void PasteFromClipboard(void*) {}
