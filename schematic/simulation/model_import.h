// SPICE models imported as user parts.
#pragma once

// Import As User Part (320).
void ImportModelAsUserPart(void* owner);
