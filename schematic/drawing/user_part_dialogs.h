// Tools > User Part > New and Edit.
#pragma once

// User Part > New (267).
void NewUserPartCommand(void* owner);
// User Part > Edit (268).
void EditUserPartCommand(void* owner);
