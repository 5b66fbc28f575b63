// A schematic editor state with a folder of its own for symbol libraries:
// libraries written by a test go there, the user's symbols folder points
// into it, and every library, index and table is released afterwards.
#pragma once

#include <string>

#include "tests/schematic/schematic_fixture.h"

class LibraryFixture : public SchematicFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The path of name in the test's folder.
  std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
  // Writes text to name in the test's folder; returns the path.
  std::string WriteFile(const std::string& name, const std::string& text) const;
  static std::string ReadFile(const std::string& path);
  // The texts of every message box shown so far, one per line.
  std::string Shown();

  std::string folder_;
};

// A library of three entries; the middle one (NPN) has pins and a second D
// block line, the last ends at a blank line instead of ".END".
extern const char kThreeSymbolLibrary[];
