#include "schematic/shell/bitmap_pictures.h"

void SaveAsBitmapFile(void*) {}
void SaveScreenCaptureBitmap(void*) {}
