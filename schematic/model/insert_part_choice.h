// What the Insert Part dialog chose: the texts it shows for the choice, how
// the choice was made and the symbols-in-use entry it became. The editor
// keeps the last accepted one for the program run and offers it again.
#pragma once

#include <cstdint>
#include <string>

// How a part was chosen (the source texts say more).
enum InsertPartState {
  kChoiceNone = 0,
  kChoiceInUse = 1,      // "Parts in use"
  kChoiceCommon = 2,     // a common part symbol of the default library, or a typed name
  kChoiceLibrary = 3,    // a symbol of a symbol library
  kChoiceDatabase = 4,   // a part of the model library database
  kChoiceHierarchy = 6,  // a hierarchy block
  kChoiceOther = 7,      // a digital U element or a user part file
};

struct InsertPartChoice {
  std::string name;        // "Name:", the part name
  std::string symbolName;  // the symbol's own name
  std::string modelLink;   // "Model link:", the symbol's model library statement
  std::string info;        // "Info:", the symbol's description
  std::string source;      // "Source:", where it comes from
  std::int32_t state = kChoiceNone;
  std::int32_t key = 0;  // serial key of the symbols-in-use entry
};
