// Tools > Import S-Parameters File.
#pragma once

// Imports a Touchstone file as a part (321).
void ImportSParameterFile(void* owner);
