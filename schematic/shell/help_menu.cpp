#include "schematic/shell/help_menu.h"

void HelpCommand(void*, int) {}
