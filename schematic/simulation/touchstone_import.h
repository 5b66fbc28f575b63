// Tools > User Part > Import S-Parameters File: a Touchstone two-port file
// becomes a user part whose model is a subcircuit of frequency-dependent
// controlled sources, one FREQ table per S-parameter.
#pragma once

#include <cstdio>
#include <string>

#include "schematic/model/user_part_file.h"
#include "schematic/simulation/touchstone_file.h"

struct SymbolRecord;

// The symbol every imported two-port is drawn with, taken from the suite's
// box symbol library (SuiteBoxSymbolLibrary).
constexpr const char* kSParamSymbolName = "XSPARAM2P";

// The subcircuit and file name of an import: the data file's title cut at
// its first blank and at 63 characters, reduced to letters, digits, '_' and
// '-' (anything else becomes '_'), so that the name is one SPICE word and the
// part file made from it cannot leave its folder.
std::string SParameterModelName(const std::string& dataPath);
// The user part file of an import: <folder>/<model name><data file
// extension>.QVP, the folder being the parts folder (the data file's folder
// while no parts folder is set).
std::string SParameterPartPath(const std::string& dataPath, const std::string& partsFolder);

// The model block: the port resistors, then the FREQ table of S11, S21, S12
// and S22 (frequency in Hz, magnitude, angle in degrees).
std::string SParameterSubcktText(const TouchstoneData& data, const std::string& modelName);

// Fills part for the import: names, the "X" device letter, the embedded
// symbol and the model block as its model text.
void SetupSParameterUserPart(const TouchstoneData& data, const std::string& dataPath, const std::string& partsFolder,
                             const SymbolRecord& symbol, UserPart* part);

// Copies the two-port symbol from QUINTABE.SYM into symbol (initialised by
// the caller); the library that was current is current again afterwards.
// False after "Cannot find s parameter part symbol ..." (or the library's
// own message).
bool GetSParameterSymbol(SymbolRecord* symbol);

// The menu command (321): asks for the data file, reads it and opens editor
// on the user part; once the user saved it there, reports the import in a
// message box.
void ImportSParameterFile(void* owner, const UserPartEditor& editor);
