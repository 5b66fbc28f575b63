// Schematic files of versions 2.x to 6.x (version text below 7.00, no
// format code).
//
// The main file holds a 1004-byte page table (int16 page count and current
// page, 100 entries of first node, last node, renumber flag and a name
// presence word), the page names, 14 reserved words, the auto-panning word,
// the model links (28-byte records with three counted strings each) and the
// counts of two further lists. A one-page document keeps its page in the
// main file (versions 5.10 to 6.99 after the links, the older ones right
// after the auto-panning word, with no links); a document of several pages
// keeps page i in the sheet file beside it with the extension "s" and i + 1
// in two digits (s01, ...; s00 from the 100th page on), found whatever the
// case of its name.
//
// Each page is stored in the layout of its version: 2.x to 4.x (and a
// one-page main file whose version text starts with 'D'), 5.00 to 5.09
// (legacy_early_pages.h) or 5.10 to 6.99 (read here; also the sheet files of
// a 'D' document). After a read without error the source parts of every
// page are converted and the layers above are told (older_file_listener.h),
// so that the shell places the junction dots again.
//
// Every count and length read is held to what the file can hold: a negative
// or oversized one is damage, never a size.
#pragma once

#include <cstdio>

#include "schematic/model/schematic_read_context.h"

// Reads the rest of the main file (positioned after its version text) and,
// for several pages, the sheet files, into ctx.doc; kReadOk or an error
// code (below 20 fatal).
// The caller closes the main file.
int ReadLegacySchematic(SchematicReadContext& ctx, std::FILE* file, const char* path, int versionNumber,
                        const char* versionText);

// The sheet file extension of page index n: "s01" for the first page.
const char* SheetFileExtension(int n, char* buffer);
