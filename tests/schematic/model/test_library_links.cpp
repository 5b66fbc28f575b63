/*
 * Exercises the document's list of library links: adding with sharing of equal entries, removal,
 * saving and loading, and copying. The tests work on the list in Doc(), with a schematic path set
 * inside a temporary folder so that paths in that folder can be shortened. Links in the list are
 * released in TearDown, while a copy made outside it must be released by the test itself.
 * Splitting a path from its section name is checked as well.
 */
#include "schematic/model/library_links.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_codec.h"
#include "common/memory.h"
#include "common/message_box.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/schematic_state.h"

namespace fs = std::filesystem;

namespace {

class LibraryLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("qv_links_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // canonical() needs an existing path, so the folder is created first. Resolving links in it
    // gives the schematic path and the paths built by the tests the same prefix.
    dir_ = fs::canonical(dir_);
    SetSchematicPath((dir_ / "amp.sch").c_str());
  }
  // The list is freed while the fixture's members are still alive, since they are destroyed only
  // after this returns. The working directory is restored before the folder is deleted, so the
  // process cannot be left inside a removed directory.
  void TearDown() override {
    FreeLibraryLinks();
    SetSchematicPath(nullptr);
    fs::current_path(saved_);
    fs::remove_all(dir_);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> v;
    LibraryLink* l = Doc().gLibraryLinks.head;
    // Stops at a null link or after count entries, so a damaged chain cannot loop forever. A null
    // path becomes "", which makes it look the same as an empty text here.
    for (int i = 0; l && i < Doc().gLibraryLinks.count; ++i, l = l->next) v.push_back(l->path ? l->path : "");
    return v;
  }

  fs::path saved_, dir_;
  qv::ScopedScriptedMessages ui_;
  ScopedSchematicState state_;
};

TEST_F(LibraryLinksTest, FindOrAddSharesEqualLinksAndStoresBareNames) {
  std::string inFolder = (dir_ / "opamp.lib").string();
  LibraryLink* a = FindOrAddLibraryLink(inFolder.c_str(), kLinkLibraryFile, kLinkScopePart);
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->path, "opamp.lib");
  EXPECT_EQ(a->index, -1);
  // Matches although the case differs and the first call gave a full path, because that path was
  // stored as the bare name.
  EXPECT_EQ(FindOrAddLibraryLink("OPAMP.LIB", kLinkLibraryFile, kLinkScopePart), a);
  // Another scope or kind is another link; hierarchy links ignore the scope.
  EXPECT_NE(FindOrAddLibraryLink("opamp.lib", kLinkLibraryFile, kLinkScopeProject), a);
  EXPECT_NE(FindOrAddLibraryLink("opamp.lib", kLinkIncludeFile, kLinkScopePart), a);
  LibraryLink* h = FindOrAddLibraryLink("/x/block.hsc", kLinkHierarchyFile, kLinkScopePart);
  EXPECT_EQ(FindOrAddLibraryLink("/x/block.hsc", kLinkHierarchyFile, kLinkScopeProject), h);
  EXPECT_EQ(FindOrAddLibraryLink("", kLinkLibraryFile, 0), nullptr);
  EXPECT_EQ(FindOrAddLibraryLink(nullptr, kLinkLibraryFile, 0), nullptr);
  // The four are the part, project and include variants of opamp.lib plus block.hsc; the repeated,
  // empty and null requests added nothing.
  EXPECT_EQ(Doc().gLibraryLinks.count, 4);

  // With the allocation failing, the call must return null and leave the list at four links.
  qv::FailNextAllocations(1);
  EXPECT_EQ(FindOrAddLibraryLink("new.lib", kLinkLibraryFile, 0), nullptr);
  EXPECT_EQ(Doc().gLibraryLinks.count, 4);
}

TEST_F(LibraryLinksTest, RemoveKeepsHeadTailAndCount) {
  LibraryLink* a = FindOrAddLibraryLink("a.lib", kLinkLibraryFile, 0);
  LibraryLink* h1 = FindOrAddLibraryLink("h1.hsc", kLinkHierarchyFile, 2);
  LibraryLink* b = FindOrAddLibraryLink("DB MODEL 3", kLinkDatabaseModel, 2);
  FindOrAddLibraryLink("h2.hsc", kLinkHierarchyFile, 2);
  LibraryLink* c = FindOrAddLibraryLink("c.inc", kLinkIncludeFile, 0);
  // c is the last link, so the tail has to move back to h2.hsc.
  EXPECT_EQ(RemoveLibraryLink(c), 1);
  EXPECT_EQ(RemoveLibraryLink(c), 0);  // no longer in the list (the pointer is only compared)
  LibraryLink stranger;
  EXPECT_EQ(RemoveLibraryLink(&stranger), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"a.lib", "h1.hsc", "DB MODEL 3", "h2.hsc"}));
  EXPECT_EQ(Doc().gLibraryLinks.tail->next, nullptr);
  (void)a;
  (void)b;
  // Takes out the head and a link between two that stay, so both the head and the inner next
  // pointers must be repaired.
  RemoveNonHierarchyLinks();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"h1.hsc", "h2.hsc"}));
  EXPECT_EQ(Doc().gLibraryLinks.head, h1);
  EXPECT_EQ(Doc().gLibraryLinks.tail->next, nullptr);
  EXPECT_EQ(RemoveLibraryLink(h1), 1);
  // h2.hsc is now the only link; removing it must clear head and tail together.
  EXPECT_EQ(RemoveLibraryLink(Doc().gLibraryLinks.head), 1);
  EXPECT_EQ(Doc().gLibraryLinks.head, nullptr);
  EXPECT_EQ(Doc().gLibraryLinks.tail, nullptr);
  EXPECT_EQ(Doc().gLibraryLinks.count, 0);
}

TEST_F(LibraryLinksTest, LinkBlockRoundTripRenumbersAndKeepsLongPaths) {
  std::string longPath = "/models/" + std::string(300, 'm') + ".lib";
  FindOrAddLibraryLink((dir_ / "local.lib").c_str(), kLinkLibraryFile, kLinkScopePart);
  FindOrAddLibraryLink("lib/mos.lib|TT", kLinkLibraryFile, kLinkScopeProject);
  FindOrAddLibraryLink(longPath.c_str(), kLinkIncludeFile, kLinkScopePart);
  LibraryLink* empty = NewLibraryLink();  // a link without text stores length 0
  empty->kind = kLinkDatabaseModel;
  // A stale number, to prove that writing assigns indexes afresh from list order.
  Doc().gLibraryLinks.head->index = 77;

  std::FILE* f = std::tmpfile();
  ASSERT_EQ(WriteLibraryLinks(f), 0);
  std::fflush(f);
  // Each link takes a 28-byte record, 2 bytes of length and its text with the closing null:
  // "local.lib" needs 9 + 1 = 10. With the 312-character path the sum is 112 + 12 + 17 + 315 + 2 =
  // 458.
  EXPECT_EQ(std::ftell(f), 4 * 28 + (2 + 10) + (2 + 15) + (2 + static_cast<long>(longPath.size()) + 1) + 2);
  std::rewind(f);
  std::uint8_t image[28];
  ASSERT_EQ(std::fread(image, 1, 28, f), 28u);
  qv::ByteReader r(image, 28);
  EXPECT_EQ(r.I32At(0), 0);  // renumbered
  EXPECT_EQ(r.I32At(4), kLinkLibraryFile);
  EXPECT_EQ(r.I32At(12), kLinkScopePart);

  // Texts() copies the strings, so they remain valid for comparison after the links are freed.
  std::vector<std::string> before = Texts();
  FreeLibraryLinks();
  std::rewind(f);
  ASSERT_EQ(ReadLibraryLinks(4, f), 0);
  EXPECT_EQ(Texts(), before);
  EXPECT_EQ(Texts()[0], "local.lib");
  EXPECT_EQ(Texts()[2], longPath);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(FindLibraryLinkByIndex(i), nullptr);
    EXPECT_EQ(FindLibraryLinkByIndex(i)->index, i);
  }
  EXPECT_EQ(FindLibraryLinkByIndex(2)->kind, kLinkIncludeFile);
  // Checked directly because Texts() cannot tell a null path from an empty one.
  EXPECT_EQ(FindLibraryLinkByIndex(3)->path, nullptr);
  EXPECT_EQ(FindLibraryLinkByIndex(-1), nullptr);
  EXPECT_EQ(FindLibraryLinkByIndex(4), nullptr);

  // A block cut short ends the list with 1.
  FreeLibraryLinks();
  std::rewind(f);
  // Only four links are stored, so the fifth read fails, yet its entry stays in the list and count
  // reaches 5.
  EXPECT_EQ(ReadLibraryLinks(5, f), 1);
  EXPECT_EQ(Doc().gLibraryLinks.count, 5);
  std::fclose(f);

  char file[64], section[64];
  // One size is passed for both buffers, so they must be equally large.
  EXPECT_EQ(SplitLibrarySection("lib/mos.lib|TT", file, section, sizeof file), 1);
  EXPECT_STREQ(file, "lib/mos.lib");
  EXPECT_STREQ(section, "TT");
  // A space does not separate a section; without the bar the result is 0 and the file text is
  // emptied.
  EXPECT_EQ(SplitLibrarySection("models.lib TT", file, section, sizeof file), 0);
  EXPECT_STREQ(file, "");
}

TEST_F(LibraryLinksTest, CopyDuplicatesTheText) {
  LibraryLink* a = FindOrAddLibraryLink("a.lib", kLinkLibraryFile, 1);
  a->reserved[0] = 9;
  LibraryLink copy;
  ASSERT_EQ(CopyLibraryLink(&copy, *a), 1);
  EXPECT_NE(copy.path, a->path);
  EXPECT_STREQ(copy.path, "a.lib");
  EXPECT_EQ(copy.scope, 1);
  // The reserved bytes are not carried over: the source holds 9, the copy 0.
  EXPECT_EQ(copy.reserved[0], 0);
  EXPECT_EQ(copy.next, nullptr);
  // The copy owns its own text and is not in the list, so FreeLibraryLinks in TearDown would not
  // reach it.
  FreeLibraryLinkPath(&copy);
}

}  // namespace
