// The model database's link for a part placed from the common part symbols:
// a symbol there names its model by its value (2N3819, D1N4148, NMOS), and
// the part needs the same "library model [position]" link that a part placed
// from the model database carries, or the engine has no model for it.
#pragma once

#include <string>

// The database link of the model that a part's value names, for a part of
// element letter letter (0: any), as Model Library Part writes it ("SIGFET
// 2N3819"); empty when the database cannot be read or holds no such model.
// A current-controlled switch (W) names its model after its controlling
// source ("V1 CSW").
std::string DatabaseModelLinkFor(const std::string& value, char letter);
