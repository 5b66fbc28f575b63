// Writing schematic files (layout in schematic_file_format.h).
//
// A save never writes into the schematic itself: the whole file is built in
// memory and then put in place of the old one by a rename, so a failed or
// interrupted save leaves the previous file as it was.
//
// Every failed write stores its code (the last one wins); the writer looks
// at the stored code at its check points (after the hierarchy symbol, the
// marker word, the third list count, the symbol count, each symbol, each
// page and the set-up blocks; inside a page after each block's count, each
// object with its extras and at the end) and stops there with that code.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

struct SymbolRecord;

// Refreshes the symbols-in-use table and the model links, checks and repairs
// every page, then writes the document to path. 0 on success; -1 when the
// file cannot be created or replaced; else the code of the first field
// whose write failed. On failure the file keeps its old contents and reason
// (when given) says why in the system's words, from the write that failed;
// the caller reports it, in one message.
int WriteSchematicFile(const char* path, std::string* reason = nullptr);

// The file from the header on into an open stream: 0 or the stored code.
// The pages are expected to be checked already.
int WriteSchematicStream(std::FILE* file);

// The current page's blocks, from ">SHEET START<" to ">FILEOBJ BLOCK<",
// into the stream WriteSchematicStream is writing: 0 or the stored code.
int WriteSheetBlocks();

// A symbol: its 700-byte image, its draw commands and pins, the second
// view's, and the texts whose pointers are set. 0, or the code of the last
// part that failed (123 image, 124 commands, 126 pins, 127 second-view
// commands, 129 second-view pins, 130-135 the texts).
int WriteSymbolRecord(std::FILE* file, const SymbolRecord* symbol);

// The header's marker word (0): 0, or 1 when the write failed.
int WriteMarkerWord(std::FILE* file);

// Empties the document's marker data (a marker name and six words that the
// file header stands for).
void ClearMarkerData();

// Simulates a disk that fills up: while bytes is above 0, WriteSchematicFile
// fails as soon as its file would grow beyond that many bytes. 0 restores
// normal writing. For tests of the error paths.
void SetSchematicWriteLimit(std::size_t bytes);
