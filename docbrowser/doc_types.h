// Document types of the browser and the table that describes them: names,
// file filters, whether a type can be read or written, and which external
// text converter a type needs.
#pragma once

#include <string>
#include <vector>

namespace qv::docbrowser {

// Document type numbers; documents carry these, the option pages and the
// saved files use them.
enum DocType : int {
  kDocTypeNone = -1,
  kDocTypeWord2 = 0,          // Word for Windows 2.0
  kDocTypeWord6Original = 1,  // Word 6 file written by Word 6.0 (has summary information)
  kDocTypeWord6 = 2,          // Word 6 file through the Word 6 converter
  kDocTypeWrite = 3,          // Windows Write
  kDocTypeRtf = 4,            // Rich Text Format
  kDocTypeText = 5,           // text
  kDocTypeOemText = 6,        // MS-DOS (code page 437) text
  kDocTypeAll = 7,            // all files (filter only)
  kDocTypeProgram = 8,        // starts with "MZ"; has no row
  kDocTypeEmbedded = 9,       // object embedded in a container
};

// One row of the type table. `text` holds "\n"-separated parts: type name,
// open-filter text, pattern and, where present, a longer type name.
struct DocumentTypeEntry {
  int type;
  int stringId;  // 0 none
  bool readable;
  bool writable;
  bool duplicate;  // left out of filter lists
  const char* converter;  // converter library file name, or null
  const char* text;
};

constexpr int kDocumentTypeRows = 12;
constexpr const char* kWord6Converter = "MSWD6_32.WPC";
constexpr const char* kWriteConverter = "WRITE32.WPC";

// The table's initial rows; the live table is gDocumentTypeTable
// (browser_globals.h), whose readable and writable columns the first
// FindConverterFiles clears for converters that are not installed.
inline constexpr DocumentTypeEntry kInitialDocumentTypeTable[kDocumentTypeRows] = {
    {kDocTypeWord2, 134, false, false, false, nullptr,
     "Word for Windows 2.0\nWord for Windows 2.0 (*.doc)\n*.doc"},
    {kDocTypeRtf, 130, true, true, false, nullptr,
     "Rich Text Format (RTF)\nRich Text Format (*.rtf)\n*.rtf\nRich Text Document"},
    {kDocTypeWord6Original, 133, true, false, true, kWord6Converter,
     "Word for Windows 6.0\nWord for Windows 6.0 (*.doc)\n*.doc\nWord Document"},
    {kDocTypeWord6, 133, true, true, false, kWord6Converter,
     "Word for Windows 6.0\nWord for Windows 6.0 (*.doc)\n*.doc\nWord Document"},
    {kDocTypeWrite, 131, true, false, false, kWriteConverter,
     "Windows Write\nWindows Write (*.wri)\n*.wri\nWrite Document"},
    {kDocTypeText, 200, true, true, false, nullptr,
     "Text Document\nSPICE Output Files (*.out)\n*.out\nText Document"},
    {kDocTypeText, 201, true, true, false, nullptr,
     "Text Document\nSPICE Library Files (*.lib)\n*.lib\nText Document"},
    {kDocTypeText, 202, true, true, false, nullptr,
     "Text Document\nSPICE Circuit Files (*.cir)\n*.cir\nText Document"},
    {kDocTypeText, 129, true, true, false, nullptr,
     "Text Document\nText Files (*.txt)\n*.txt\nText Document"},
    {kDocTypeOemText, 137, true, true, false, nullptr,
     "Text Document - MS-DOS Format\nText Documents - MS-DOS Format (*.txt)\n*.txt\nMS-DOS Text Document"},
    {kDocTypeAll, 132, true, false, false, nullptr, "All\nAll Documents (*.*)\n*.*"},
    {kDocTypeEmbedded, 0, false, false, false, nullptr, ""},
};

// Marks rows whose converter is not installed as neither readable nor
// writable; runs once per process (until ResetDocumentTypeTable).
void FindConverterFiles();

// The first row whose type column holds type, -1 when none.
int DocTypeRowFor(int type);

// Part `index` of a row's "\n"-separated text, empty when missing.
std::string DocTypeTextPart(int row, int index);
// The type name of a row (part 0); for the program-file type, which has no
// row, "Executable".
std::string DocTypeName(int type);

// Part 2 of the row's text without its first character (".out" from "*.out").
std::string DefaultExtensionFor(int row);

struct FileFilterEntry {
  std::string label;    // open: part 1; save: part 0
  std::string pattern;  // part 2
  int row;
};

// The filter list of the open (readable rows) or save (writable rows) dialog,
// in table order, without duplicate rows.
std::vector<FileFilterEntry> BuildFileFilter(bool open);
// Between a 0-based position in that list and a table row; -1 when none.
int FilterIndexToTypeRow(int position, bool open);
int TypeRowToFilterIndex(int row, bool open);

// What the open or save dialog starts with.
struct FilePromptSetup {
  std::vector<FileFilterEntry> filters;
  int filterIndex = 0;            // preselected entry
  std::string defaultExtension;   // of the preselected entry's row
};

// For open the fourth entry is preselected; for save the entry of the given
// type's row (type -1 means text), else that of text, else that of RTF.
FilePromptSetup MakeFilePromptSetup(bool open, int type);
// The document type of the entry chosen in the dialog, -1 when none.
int ChosenDocType(int filterIndex, bool open);

}  // namespace qv::docbrowser
