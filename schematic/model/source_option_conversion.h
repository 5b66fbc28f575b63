// The option table of an independent source part as files below version
// 7.00 and format-70 files store it, brought to the current layout.
//
// Older layout, entries counted from 0: 0 word DC enable; 1 text DC value;
// 2 word AC enable; 3 and 4 AC magnitude and phase (text, else the double);
// 5 word transient function; 6 user word; 7 to 12 the first entry n of the
// EXP, FILE, PULSE, PWL, SFFM and SIN data (-1 none): the kind word at n and
// the texts from n + 1 (FILE: the file name; PWL: five texts, the point count
// at n + 6 and the points as pairs of doubles from n + 7). A slot whose data
// reach beyond the table keeps its defaults, and so do PWL points beyond it.
#pragma once

struct PartRecord;

// Whether every slot the older table names (index word 0 or more) lies
// wholly inside the table; a table too short to be read fits. pulseTexts:
// 8, or 7 in files before version 5.85. A writer never stores a slot beyond
// its table, so a reader takes one as damage.
bool OldSourceTableFits(const PartRecord* part, int pulseTexts);
// Files of version 5.85 and later and format-70 files: a part without an
// option table is left alone; a table of 1 to 12 entries gives the defaults.
void ConvertSourceOptions(PartRecord* part);
// Files before version 5.85 (seven PULSE texts): 1 when converted, 0 for a
// table of 12 entries or fewer, which is left as it is.
int ConvertSourceOptionsBefore585(PartRecord* part);
// Every independent source part of every page of a file below version 7.00,
// each followed by the attribute layout upgrade.
void ConvertSourcePartsOfAllPages(int versionNumber);
