// A schematic of several pages for the page and undo tests: the object
// fixture's page made page 0 of a page table, helpers that add pages with a
// few objects on them, and a tear-down that frees every page.
#pragma once

#include <string>
#include <vector>

#include "tests/schematic/object_fixture.h"

// Frees every page of the document (the current one saved first), its name
// included, and the undo copy.
void FreeDocumentPages();

class PageFixture : public ObjectFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Page > New, then a resistor with the reference on the new page.
  void AddPageWithResistor(const char* reference);
  // The references of the parts of the current page, in list order.
  std::vector<std::string> PartReferences() const;
  // The references of every page's parts ("R1 R2|R3|..."), taken by
  // visiting the pages.
  std::string AllPageReferences();
  // Every box text shown so far, and forgets them.
  std::vector<std::string> TakeMessages();
};
