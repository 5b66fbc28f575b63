// Reading schematic files (layout in schematic_file_format.h).
//
// A read replaces the document: once the header is accepted the document is
// cleared and the file read into it page by page. Codes below 20 are fatal
// (the document gives way to a new schematic); all others are warnings and
// keep what was read. A damaged circuit, label, part, wire or junction block
// costs that block only: the reader searches the next block's marker and
// goes on; a damaged sheet header, text block or later block costs the rest
// of the page. Either way the pages after the damaged one and the set-up
// blocks are not read. Every page read is checked and repaired.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "schematic/model/block_read_codes.h"
#include "schematic/model/schematic_read_context.h"

struct SchematicDocument;
struct SymbolRecord;

// Read modes.
enum SchematicReadMode {
  kReadDocument = 0,        // File > Open of a .sch, recent files, the command line
  kReadHierarchyFile = 1,   // a hierarchy schematic (.hsc) opened as the document
  kReadHierarchyLevel = 2,  // one level of a hierarchy, the top-level document set aside
  kReadHierarchySymbol = 3  // only the hierarchy symbol of a hierarchy schematic
};

// Whether a read in mode takes the file's simulation set-up: a file opened
// as the document does (its own set-up is the one saved back into it); a
// level read while the document is set aside keeps the document's.
inline bool ReadsFileSetup(int mode) { return mode == kReadDocument || mode == kReadHierarchyFile; }

// What a read's error code means, in words for the user (the error box
// shows them under "Error %d: reading file %s").
std::string SchematicReadErrorText(int code);

// Whether a file that cannot be opened is reported.
enum class OpenFailureReport {
  kReport,  // "Cannot open %s", and the document gives way (see ReadFailureEffect)
  kSilent,  // nothing shown and the document kept (start-up with a file named)
};

// What the program's document becomes after a read that failed.
enum class ReadFailureEffect {
  kNone,           // kept as it is (a silent open failure; any read that worked)
  kNewSchematic,   // a new schematic, as File > New makes it
  kClearDocument,  // emptied (a hierarchy level: the caller restores the top level)
};

// What a read gives back; StoreSchematicRead (document_lifecycle.h) puts it
// into the program's state.
struct SchematicReadResult {
  SchematicReadResult();
  ~SchematicReadResult();
  SchematicReadResult(SchematicReadResult&&) noexcept;
  SchematicReadResult& operator=(SchematicReadResult&&) noexcept;

  // 1 when the document was read (possibly with warnings), 0 otherwise.
  int read = 0;
  // 0 for a clean read, else the code of the failure: below
  // kFirstWarningCode fatal, from it on a warning that kept what was read.
  // The document holds it as gSchematicReadCode.
  int code = kReadOk;
  // Whether the file could be opened at all.
  bool opened = false;
  // The document read, whenever the file opened: after a fatal code what the
  // reader had made of it when it stopped. A read replaces the open
  // document, so this is that document taken over, cleared once the header
  // was accepted and filled from the file; what a file does not hold (the
  // paths, the hierarchy flags, a hierarchy file's set-up) stays as it was.
  // The open document is empty until the result is stored.
  std::unique_ptr<SchematicDocument> document;
  ReadFailureEffect failureEffect = ReadFailureEffect::kNone;
  // Everything the read had to say, in order. The read shows none of it
  // (the file is open and the document half read meanwhile):
  // StoreSchematicRead shows them once the document is in place. A question
  // is answered as it comes, after the messages before it.
  std::vector<SchematicReadMessage> messages;
  // The simulation set-up block could not be read (its box said why): the
  // document has the default set-up, not the file's, and counts as read in
  // part (gSchematicReadCode is the set-up's code), so that a save asks
  // before it replaces the file's set-up with the default one.
  bool setupLost = false;
};

// Reads path as the document in the given mode. A fatal code during a
// hierarchy level read leaves no document in memory but never touches the
// top-level document set aside, which the caller then restores.
[[nodiscard]] SchematicReadResult ReadSchematicFile(const std::string& path, SchematicReadMode mode,
                                                    OpenFailureReport report = OpenFailureReport::kReport);

// The header into ctx.doc: kReadOk or a code below 20.
int ReadSchematicHeader(SchematicReadContext& ctx, std::FILE* file, const char* path);
// The current format after the header. For mode 3 the hierarchy symbol goes
// into *hierarchySymbol and nothing else is read. kReadOk or a code;
// *setupError (when given) is the code of a document's set-up block that
// could not be read, else kReadOk.
int ReadSchematicBody(SchematicReadContext& ctx, std::FILE* file, SchematicReadMode mode,
                      SymbolRecord* hierarchySymbol = nullptr, int* setupError = nullptr);
// One page into the current lists: kReadOk or the code of the last failing
// block.
int ReadSheetBlocks(SchematicReadContext& ctx, std::FILE* file);
// One symbol as the writer stores it, into an initialised record that then
// owns its arrays and texts (also after a failure): kReadOk or a code.
int ReadSymbolRecord(SchematicReadContext& ctx, std::FILE* file, SymbolRecord* symbol);
// The header's marker word, read and ignored: false on a short read.
bool ReadMarkerWord(std::FILE* file);
// Reads on byte by byte until the stream stands at the marker: false when
// the end of the file came first.
bool SeekBlockMarker(std::FILE* file, const char* marker);
// The hierarchy symbol of a hierarchy schematic, for placing it as a block:
// true with the symbol in *symbol (which then owns its arrays and texts),
// false after the messages saying why. The open document is not touched.
[[nodiscard]] bool ReadHierarchyPartFile(const char* path, SymbolRecord* symbol,
                                         std::vector<SchematicReadMessage>* messages);

// "8.78c " -> 878: the first four characters as a number times 100,
// rounded; 0 when they are no number.
int VersionNumberFromText(const char* text);
