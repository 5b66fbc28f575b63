/*
 * Both commands take an owner pointer and return without doing anything.
 */
#include "schematic/drawing/user_part_dialogs.h"

void NewUserPartCommand(void*) {}
void EditUserPartCommand(void*) {}
