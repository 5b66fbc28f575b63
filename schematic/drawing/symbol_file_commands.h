// Tools > Symbol File: the text index of the current library shown in the
// document browser (View Index), and a library opened in the text editor
// (Open). The programs are the configured ones (gBrowseFileCommand,
// gEditFileCommand), started with the file as an argument of their own and
// not waited for.
#pragma once

#include <cstddef>

// Writes the text index of the current library to path; an empty path first
// lets the user choose the library (SelectSymbolLibraryDialog) and writes
// beside it, "<library>.TXT". report shows where it went. 1 when written.
// writtenPath (when given) receives the file written.
int WriteSymbolIndex(void* owner, const char* path, int report, char* writtenPath = nullptr,
                     std::size_t writtenSize = 0);
// View Index (menu 266).
void ShowSymbolIndexFile(void* owner);
// Open (menu 262); 1 when the editor was started.
int OpenSymbolFileInEditor(void* owner);
