// The netlist file of a compile.
//
// A compile writes its stream (gNetlistFile) into a temporary file beside
// the one at gNetlistPath; only when it is complete does that file replace
// it, by a rename, so that an engine or editor never reads half a netlist
// and a full disk leaves the old netlist in place.
#pragma once

#include <string>

struct SchematicDocument;

// Opens the netlist at path for a compile in mode 0 to 3 (3 appends to what
// the file holds). 0 after "Cannot open spice netlist file %s" when the file
// cannot be written there; else 1 with gNetlistFile open.
int OpenNetlistFile(const std::string& path, int mode);
int OpenNetlistFile(SchematicDocument& document, const std::string& path, int mode);
// Ends the compile's stream and writes the file. 1 when written; 0 after
// "Cannot write to SPICE file" with the path and the reason when the file
// could not be written whole (the old file stays).
int CloseNetlistFile();
int CloseNetlistFile(SchematicDocument& document);
// Drops the stream without writing anything (a compile that stopped).
void DiscardNetlistFile();
void DiscardNetlistFile(SchematicDocument& document);
// Reports a failed write into the stream once per compile, with the file
// and the reason.
void ReportNetlistWriteFailure();
// 1 when gNetlistFile took every write so far.
int NetlistStreamGood();
int NetlistStreamGood(SchematicDocument& document);
// The whole text of the netlist last put in place.
std::string LastNetlistText();
// Copies the existing netlist file to backupPath (nothing when there is
// none, or no backup path).
void BackupNetlistFile(const std::string& netlistPath, const std::string& backupPath);
