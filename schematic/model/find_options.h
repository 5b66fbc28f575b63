// The options of Edit > Find, kept from one Find to the next until the
// program ends.
#pragma once

#include <string>

enum FindKind {
  kFindPart = 0,
  kFindValue = 1,
  kFindLabel = 2,
  kFindNodeNumber = 3,
  kFindText = 4,
  kFindSubcircuit = 5,
};

struct FindOptions {
  std::string text;  // at most 127 characters
  int kind = kFindPart;
  int startNew = 1;  // search from the beginning instead of after the last hit
  int findAndSelect = 1;
  int selectAll = 0;
  int searchSubcircuits = 1;  // objects of every circuit, not only the current one
  int searchAllSheets = 1;
  int showCoordinates = 0;
  int exact = 0;      // whole text instead of containment
  int resume = -1;    // list index after the last hit, -1 none
  int lastPage = -1;  // page of the last hit, -1 none
};
