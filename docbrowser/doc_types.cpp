/*
 * Answers, from the document type table, which rows the open and save dialogs list, what they
 * show, and which type a chosen entry stands for. The list builder and both index conversions walk
 * the table in order through one shared test, so a position means the same row in each as long as
 * the open flag is the same. The converter scan changes that test's result, so MakeFilePromptSetup
 * runs it before building the list.
 */
#include "docbrowser/doc_types.h"

#include "docbrowser/browser_globals.h"
#include "docbrowser/text_converter.h"

namespace qv::docbrowser {


namespace {

// The string no row uses: a program file is refused under this name.
constexpr const char* kExecutableText = "Executable\nExecutable (*.exe)\n*.exe";

// Skips index newlines, then cuts at the next one or at the end of the text; index 2 of the RTF
// row gives "*.rtf". Null text counts as empty, and too few parts give an empty string.
std::string TextPart(const char* text, int index) {
  std::string s = text ? text : "";
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t nl = s.find('\n', start);
    if (nl == std::string::npos) return std::string();
    start = nl + 1;
  }
  std::size_t end = s.find('\n', start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool EntersList(const DocumentTypeEntry& e, bool open) {
  return !e.duplicate && (open ? e.readable : e.writable);
}

}  // namespace

void FindConverterFiles() {
  if (gConverterScanDone) return;
  gConverterScanDone = true;
  for (DocumentTypeEntry& e : gDocumentTypeTable) {
    if (e.converter && !ConverterLibraryInstalled(e.converter)) {
      e.readable = false;
      e.writable = false;
    }
  }
  // The MS-DOS text row would be cleared on a double-byte system; the OEM
  // conversion here is the single-byte code page 437, so it always stays.
}

// Several rows share the text type, so the first match decides: kDocTypeText gives row 5, the
// *.out row.
int DocTypeRowFor(int type) {
  for (int row = 0; row < kDocumentTypeRows; ++row) {
    if (gDocumentTypeTable[row].type == type) return row;
  }
  return -1;
}

std::string DocTypeTextPart(int row, int index) {
  if (row < 0 || row >= kDocumentTypeRows) return std::string();
  return TextPart(gDocumentTypeTable[row].text, index);
}

std::string DocTypeName(int type) {
  if (type == kDocTypeProgram) return TextPart(kExecutableText, 0);
  return DocTypeTextPart(DocTypeRowFor(type), 0);
}

std::string DefaultExtensionFor(int row) {
  std::string pattern = DocTypeTextPart(row, 2);
  // The empty test keeps substr(1) from throwing for a bad row or one without a pattern, such as
  // the embedded row.
  return pattern.empty() ? std::string() : pattern.substr(1);
}

std::vector<FileFilterEntry> BuildFileFilter(bool open) {
  std::vector<FileFilterEntry> list;
  for (int row = 0; row < kDocumentTypeRows; ++row) {
    const DocumentTypeEntry& e = gDocumentTypeTable[row];
    if (!EntersList(e, open)) continue;
    list.push_back({TextPart(e.text, open ? 1 : 0), TextPart(e.text, 2), row});
  }
  return list;
}

int FilterIndexToTypeRow(int position, bool open) {
  if (position < 0) return -1;
  int count = 0;
  for (int row = 0; row < kDocumentTypeRows; ++row) {
    if (!EntersList(gDocumentTypeTable[row], open)) continue;
    if (count == position) return row;
    ++count;
  }
  return -1;
}

// Counts the listed rows before this one. With both converters installed the save list holds rows
// 1, 3 and 5 to 9, so row 5 is position 2.
int TypeRowToFilterIndex(int row, bool open) {
  if (row < 0 || row >= kDocumentTypeRows) return -1;
  if (!EntersList(gDocumentTypeTable[row], open)) return -1;
  int count = 0;
  for (int r = 0; r < row; ++r) {
    if (EntersList(gDocumentTypeTable[r], open)) ++count;
  }
  return count;
}

FilePromptSetup MakeFilePromptSetup(bool open, int type) {
  FindConverterFiles();
  FilePromptSetup setup;
  setup.filters = BuildFileFilter(open);
  int index = -1;
  if (open) {
    // A fixed position, so the row behind it depends on the scan: *.out with both converters
    // installed, *.cir with neither.
    index = 3;
  } else {
    // A type without a save entry, such as Windows Write, gives -1 here and falls through to text.
    index = TypeRowToFilterIndex(DocTypeRowFor(type < 0 ? kDocTypeText : type), false);
    if (index < 0) index = TypeRowToFilterIndex(DocTypeRowFor(kDocTypeText), false);
    if (index < 0) index = TypeRowToFilterIndex(DocTypeRowFor(kDocTypeRtf), false);
  }
  // Keeps the index inside the list before it is used to look up the extension.
  if (index < 0 || index >= static_cast<int>(setup.filters.size())) index = 0;
  setup.filterIndex = index;
  if (!setup.filters.empty()) setup.defaultExtension = DefaultExtensionFor(setup.filters[index].row);
  return setup;
}

int ChosenDocType(int filterIndex, bool open) {
  int row = FilterIndexToTypeRow(filterIndex, open);
  return row < 0 ? -1 : gDocumentTypeTable[row].type;
}

}  // namespace qv::docbrowser
