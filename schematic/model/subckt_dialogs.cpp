/*
 * Empty handlers for the subcircuit commands; calling them changes nothing.
 */
#include "schematic/model/subckt_dialogs.h"

void NewSubcktCommand(void*) {}
void OpenSubcktDialog(void*) {}
void SubcktOptions(void*) {}
