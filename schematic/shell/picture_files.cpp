#include "schematic/shell/picture_files.h"

void SavePictureFile(void*, int, int) {}
void SavePictureByConverter(void*, int, int) {}
void SaveAsWindowsMetafile(void*) {}
void SaveAsEnhancedMetafile(void*) {}
