// Export of the shown database model as a user part file: the model's
// symbol from the database's symbol library embedded in the file, its model
// text carried in it, so that the schematic editor can place the part
// without the database.
//
// The file is written by the schematic editor's user part writer, so the
// editor reads back exactly what it writes itself.
#pragma once

#include <functional>
#include <string>

#include "schematic/model/user_part_file.h"

class SpiceLibDoc;

// The symbol library delivered with the database, in its folder: the one
// its all-models index names, "QUINTABE.SYM" when that cannot be read.
constexpr const char* kDatabaseSymbolLibrary = "QUINTABE.SYM";
std::string DatabaseSymbolLibraryPath(const std::string& databaseFolder);

// The file name proposed for the export: the model's safe file name
// followed by ".MDB.QVP".
std::string ProposedUserPartName(const std::string& modelName);

// Reads symbolName from the symbol library at libraryPath into symbol (an
// empty SymbolValue), its value set to modelName. False after a message
// naming what is missing. The library's index is built in memory when it
// has none: the database folder belongs to the installation and is never
// written.
bool LoadModelSymbol(const std::string& libraryPath, const std::string& symbolName, const std::string& modelName,
                     SymbolValue* symbol);

// The user part of the shown model (doc.exportModel, doc.shownText) with
// its symbol loaded from the database's symbol library; false after a
// message (protected or no model, symbol not found).
bool MakeModelUserPart(const SpiceLibDoc& doc, UserPart* part);

// File > Export As User Part. askPath gets the proposed file name and
// returns the chosen path, or "" when the user cancels. The file is written
// whole or not at all; true when written (the modified flag is cleared and
// the user told where the part went).
bool ExportModelAsUserPart(SpiceLibDoc& doc, const std::function<std::string(const std::string&)>& askPath);
