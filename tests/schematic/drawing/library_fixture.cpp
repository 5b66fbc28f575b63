/*
 * Gives each test a temporary folder for symbol libraries and a fresh symbol table, and supplies a
 * small library text to write there. SetUp builds on the base fixture and TearDown undoes it in
 * reverse, releasing tables and libraries before their files are removed.
 */
#include "tests/schematic/drawing/library_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "schematic/model/app_symbols.h"
#include "schematic/model/library_globals.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/symbol_table.h"

const char kThreeSymbolLibrary[] =
    "* test library\n"
    ".LIB \"models.lib\"\n"
    "\n"
    "[RES  ;Resistor]\n"
    "V[1k]\n"
    "R[-32,-8,32,8]\n"
    "D[\n"
    "M(-16,0);V(-13,-6);V(-8,6);V(-3,-6);V(3,6);V(8,-6);V(13,6);V(16,0)\n"
    "L(R,0,0,-10,1,0);L(V,0,0,10,1,2)\n"
    "]\n"
    "NP[2]\n"
    "P[2,-32,0,-16]\n"
    "P[4,32,0,16]\n"
    ".END\n"
    "\n"
    "[NPN  ;Bipolar transistor]\n"
    "V[2N2222]\n"
    "RP[Q]\n"
    "R[-16,-32,24,32]\n"
    "D[\n"
    "C(8,0,16)\n"
    "M(0,-12);V(0,12)\n"
    "]\n"
    "ROT[1]\n"
    "NP[3]\n"
    "P[1,16,-32,-16,1,C]\n"
    "P[2,-16,0,0,-1,B]\n"
    "P[3,16,32,16]\n"
    "NT[Q%r %1 %2 %3 %v]\n"
    ".END\n"
    "\n"
    "[CAP]\n"
    "R[-24,-12,24,12]\n"
    "D[\n"
    "M(-4,-12);V(-4,12);M(4,-12);V(4,12)\n"
    "]\n"
    "NP[2]\n"
    "P[2,-24,0,-4]\n"
    "P[4,24,0,4]\n"
    "\n";

void LibraryFixture::SetUp() {
  SchematicFixture::SetUp();
  char pattern[] = "/tmp/qv_symlib_XXXXXX";
  const char* made = ::mkdtemp(pattern);
  // mkdtemp fills in the X's of the writable pattern and returns that same array, so the name is
  // copied into folder_ before the array goes. The assertion stops SetUp before any path is built
  // from a null name.
  ASSERT_NE(made, nullptr);
  folder_ = made;
  std::snprintf(Session().gUserSymbolsFolder, sizeof Session().gUserSymbolsFolder, "%s/user", folder_.c_str());
  SymbolTableInit(0);
}

void LibraryFixture::TearDown() {
  SymbolTableFree();
  ReleaseSymbolLibraries();
  std::error_code ec;
  // A test may leave a folder read-only behind it.
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
  // The error code overload keeps a failed removal from throwing, so the base fixture's TearDown
  // still runs.
  std::filesystem::remove_all(folder_, ec);
  SchematicFixture::TearDown();
}

std::string LibraryFixture::WriteFile(const std::string& name, const std::string& text) const {
  std::string path = PathOf(name);
  // Binary mode keeps line ends as given. The stream closes on return, so the caller can read the
  // file at once.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return path;
}

std::string LibraryFixture::ReadFile(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string LibraryFixture::Shown() {
  std::string all;
  for (const auto& box : messages_->Shown()) all += box.text + "\n";
  return all;
}
