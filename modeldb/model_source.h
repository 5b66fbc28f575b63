// The model text a database is built from.
//
// A manifest names the database's tree and where its models and symbols
// come from; one line each, "*" lines and empty lines ignored:
//   VERSION <text>                       version text of the collection
//   SYMBOLLIBRARY <file>                 the symbol library to write (QUINTABE.SYM)
//   SYMBOLS <file.sym>                   a symbol library the symbols are taken from
//   KEEPSYMBOLS <file.sym>               a symbol library written whole into the
//                                        database's, ahead of the models' symbols
//   SYMBOL <name> FROM <base> [V=..] [RP=..] [SD=..] [DESCR=<text to the end>]
//                                        a symbol made from another one
//   TOOLSYMBOL <name>                    a symbol written though no model names
//                                        it, for a tool that takes it by name
//                                        (written after the models' symbols)
//   HEADING <level> <description>        a tree entry without a library
//   LIBRARY <level> <name> <files> <description>
//                                        a library from SPICE model files
//                                        (several joined by commas)
// Paths are relative to the manifest's folder.
//
// The model files are ordinary SPICE text (.MODEL statements and .SUBCKT to
// .ENDS blocks). The comment lines directly above a model (no empty line
// between) describe it: "*$KEY=value" lines give PART, SYMBOL, CLASS,
// SUBCLASS, DESCR, TYPE, SYNTAX and EXAMPLE (both repeatable), LINK (2: the
// link carries the model's position); "*$PINNAMES", "*$PROTECTED" and
// "*$UNLISTED" set flags; every other comment line becomes the model's
// comment text.
#pragma once

#include <string>
#include <vector>

#include "modeldb/model_database_builder.h"

// The model id a ".MODEL" type stands for (D 1, NPN and PNP 2, NJF and PJF
// 3, NMOS, PMOS and VDMOS 4, R 5, SW 7, ...); -1 for a type the database
// does not keep.
int ModelTypeToModelId(const std::string& type);

// The models of one SPICE model file. False with "file:line: reason" in
// error at the first thing that cannot be taken.
bool ParseSpiceModelText(const std::string& text, const std::string& fileName, std::vector<BuildModel>* models,
                         std::string* error);

// The entries of a symbol library text, each from its header line to its
// ".END" line, by name (upper case).
struct SymbolSourceEntry {
  std::string name;
  std::vector<std::string> lines;
};
std::vector<SymbolSourceEntry> SplitSymbolLibraryText(const std::string& text);

struct ModelSourceBuild {
  BuildDatabase database;
  std::string symbolLibraryText;  // every symbol the models name
};

// Reads a manifest, its model files and symbol libraries. False with the
// reason in error.
bool ReadModelSource(const std::string& manifestPath, ModelSourceBuild* build, std::string* error);
// ReadModelSource, then the database files and the symbol library written
// into folder (ending in '/').
bool BuildModelDatabase(const std::string& manifestPath, const std::string& folder, std::string* error);
