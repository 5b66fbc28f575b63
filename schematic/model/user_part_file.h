// User part files (.qvp): one reusable part in a text file, with its part
// number, its symbol (embedded in the file or named in a symbol library),
// its SPICE model (model text carried in the file, or a link to a model
// file), a description, the SPICE device letter and a device type.
//
// Every line outside the model text is a SPICE comment or lies inside a
// "/*" ... "*/" block, and the model text is the last block of the file.
// The user part editor, the subcircuit export, the model database export and
// the model importers all write parts through WriteUserPartFile.
#pragma once

#include <functional>
#include <string>

#include "schematic/model/symbol_value.h"

// How a user part links its model file.
enum UserPartLinkKind { kUserPartNoLink = 0, kUserPartInclude = 1, kUserPartLibrary = 2 };

struct UserPart {
  std::string path;         // the file the part was read from or written to
  std::string partNumber;   // "*$PARTNO="
  std::string description;  // "*$DESCR="
  std::string deviceType;   // "*$DEVICETYPE=": ADC ... ZENER, or empty
  std::string symbolName;   // "*$SYMBOL="
  std::string modelName;    // "*$MODEL=": SPICE model or subcircuit name
  std::string symbolFile;   // "*$SYMBOLFILE=": library holding the symbol (no embedded symbol)
  std::string modelFile;    // "*$MODELINC=" / "*$MODELLIB="
  std::string spiceDevice;  // "*$SPICEDEV=": one letter
  int linkKind = kUserPartNoLink;
  bool hasModelText = false;  // the file carries model text
  bool embedded = false;      // the file carries the symbol, held in symbol
  bool encrypted = false;     // a model text line begins ".ENCRYPTED"
  // The model text, lines ended by CR LF.
  std::string modelText;
  SymbolValue symbol;
};

// The user part editor opened on a prepared part with its symbol (null: the
// part's own), where the user completes and saves it: 1 when saved there,
// 0 when cancelled. The importers get it from the shell, which owns the
// dialog.
using UserPartEditor = std::function<int(void* owner, UserPart* part, const SymbolRecord* symbol)>;

// Whether the reader resolves the symbol and model file paths (Insert Part,
// the netlist) or keeps them as written (the editor, which writes them back).
enum class UserPartPaths { kResolve, kAsWritten };

// Reads path into part (emptied first). False after an information box when
// the file cannot be opened or names no symbol; a file that ends inside a
// block keeps what was read. Resolving also makes the file's folder the
// last user part folder.
bool ReadUserPartFile(const std::string& path, UserPartPaths paths, UserPart* part);
// The whole file as written: key lines, the embedded symbol, the model text.
std::string FormatUserPartFile(const UserPart& part);
// Writes the part to path (part.path when path is empty), replacing the file
// whole or not at all. False after an information box when there is no path
// or the file cannot be written: the caller then reports nothing as saved.
bool WriteUserPartFile(const UserPart& part, const std::string& path = {});

// The most model text a part carries (bytes); longer text is cut after the
// last whole line that fits.
constexpr std::size_t kMaxUserPartModelText = 1000000;
