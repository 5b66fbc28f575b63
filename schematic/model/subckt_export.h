// Saving a schematic or a subcircuit as a model or a user part.
#pragma once

// File > Save As User Part (122).
void SaveSchematicAsUserPart(void* owner);
// Subcircuit > Save As Model (285).
void SaveSubcktAsModel(void* owner);
// Subcircuit > Save As User Part (317).
void SaveSubcktAsUserPart(void* owner);
