// The files of a model database as one set, switched in one rename.
//
// The indexes hold positions in their databases and the all-models index
// names the libraries, so a reader must see every file of one build. A
// build writes its files into a generation folder of their own beside the
// last one (SET00001, SET00002, ...) and then points the link CURRENT at it
// by renaming a new link over the old one: the rename is the one step that
// switches, so a write killed at any point leaves the old set or the new
// one, and a full disk leaves the old one. The previous generation stays
// for readers that resolved it just before the switch; older ones go.
//
// A folder without CURRENT holds its set itself, as the delivered database
// under resources/models does: readers take the files from there.
// The database's other files (the model definitions, the statistics file,
// the key data) are not built with the set and stay in the folder itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The link that names the generation folder readers take.
constexpr const char* kCurrentModelSetLink = "CURRENT";

// The folder (ending in '/') that holds the set of the database in folder
// (with or without a trailing slash): its current generation folder, or
// folder itself when it has none. A reader resolves it once and takes every
// file of the set from the answer.
std::string ModelDatabaseSetFolder(const std::string& folder);

struct ModelSetFile {
  std::string name;  // a file name inside the set
  std::string_view data;
};

// Writes files as the new set of the database in folder (made when missing)
// and switches readers to it. False when it could not, with the path whose
// write failed in *failed and the system's reason in *reason: the set the
// readers take is then the old one.
bool WriteModelDatabaseSet(const std::string& folder, const std::vector<ModelSetFile>& files, std::string* failed,
                           std::string* reason);
