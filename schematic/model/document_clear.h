// Emptying the document: ClearSchematic frees it all; NewSchematic makes the
// empty schematic that File > New and a failed read leave.
#pragma once

// gLabelPinPartCount, which a clear of the document resets.
#include "schematic/model/schematic_checks.h"

// Frees the whole document: every object, link, symbol of the table and
// page name. Afterwards there is one empty page with its top-level circuit.
void ClearSchematic();
// File > New (after the question): an empty schematic named Circuit<n>.sch
// (the first n from 1 to 99 free in the current folder) or untitled.sch.
void NewSchematic();
// Called by ClearSchematic before the symbols in use are freed, so that
// copies of parts kept outside the document (the shell's paste buffer) let go
// of their symbols. The shell installs it at start-up; none by default.
void SetPartCopiesListener(void (*listener)());
