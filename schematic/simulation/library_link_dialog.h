// Project > Add/Edit Model Links.
#pragma once

// The model links dialog (257).
void EditLibraryLinksDialog(void* owner);
