// Placeholder source for a logic library that has no files yet.
