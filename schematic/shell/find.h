// Edit > Find.
#pragma once

// Edit > Find (239).
void FindCommand(void* owner);
// The find options of a new run.
void ResetFindOptions();
