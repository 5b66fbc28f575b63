#include "schematic/simulation/model_utilities.h"

void OpenModelLibraryInEditor(void*) {}
void EncryptModelFileCommand(void*) {}
