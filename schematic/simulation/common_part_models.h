// The model database's link for a part placed from the common part symbols:
// a symbol there names its model by its value (2N3819, D1N4148, NMOS), and
// the part needs the same "library model [position]" link that a part placed
// from the model database carries, or the engine has no model for it.
#pragma once

#include <string>

// The database link of the model named name whose element letter is letter
// (0: any), as Model Library Part writes it ("SIGFET 2N3819"); empty when
// the database cannot be read or holds no such model.
std::string DatabaseModelLinkFor(const std::string& name, char letter);
