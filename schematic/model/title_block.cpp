#include "schematic/model/title_block.h"

void UpdateTitleFileField() {}

void UpdateTitleSizeField(const char*) {}
