// Tools > Model Utilities.
#pragma once

// Open Model File (256).
void OpenModelLibraryInEditor(void* owner);
// Encrypt Model File (258).
void EncryptModelFileCommand(void* owner);
