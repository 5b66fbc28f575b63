// File > Export As > Bill of Materials.
#pragma once

// Writes the bill of materials (123).
void ExportBillOfMaterials(void* owner);
