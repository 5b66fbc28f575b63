/*
 * Defines the dialog's entry point with an empty body that returns at once.
 */
#include "schematic/simulation/library_link_dialog.h"

void EditLibraryLinksDialog(void*) {}
