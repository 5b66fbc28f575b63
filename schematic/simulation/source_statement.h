// The statement of an independent voltage or current source, built from the
// source options its part carries (source_options.h) rather than from a
// netlist template: name and nodes, DC value, AC magnitude and phase, noise
// (current sources) and the chosen transient function with its parameters.
#pragma once

#include <cstdio>

struct PartRecord;
struct SchematicDocument;

// 1 when the part is a V or I source with source options and its statement
// lines were written into the netlist; 0 when it is none (or its texts are
// typed by the user), so the caller writes it from its template. Settings
// that do not fit together give the comment "*NETLIST ERROR: source part
// <reference>" after the part of the statement already built.
int WriteSourceStatement(std::FILE* netlist, const PartRecord* part);
int WriteSourceStatement(SchematicDocument& document, std::FILE* netlist, const PartRecord* part);
