// Project > Add/Edit Model Links: the project's links to library, include
// and model database files, edited in one dialog where every change is made
// at once, and the browser of an HSPICE-style library's sections.
#pragma once

#include <string>

// The model links dialog. Links nothing uses any more are dropped and the
// section scan is forgotten before it opens. 1 after its Close, 0 otherwise.
int EditLibraryLinksDialog(void* owner);
// Lists the sections of the library file (scanned, or from the scan kept
// for it) and lets the user choose one: 1 with the chosen name (empty when
// none was chosen), 0 after Cancel, when the file cannot be read or holds no
// sections.
int HspiceLibraryBrowseDialog(void* owner, const std::string& file, std::string* section);
