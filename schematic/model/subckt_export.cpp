/*
 * Empty handlers for the save commands; they write no file.
 */
#include "schematic/model/subckt_export.h"

void SaveSchematicAsUserPart(void*) {}
void SaveSubcktAsModel(void*) {}
void SaveSubcktAsUserPart(void*) {}
