// Files that belong together replaced as one set: a reader sees the old
// files or the new ones, never an old one beside a new one, however the
// writer ends (a kill at any point, a full disk, a failed write).
//
// The writer puts every new file beside its old one under a name of its own
// (".<name>.new", synced), then writes the set's commit record
// ".<first name>.commit" beside the first file, which lists the new files
// and the files they replace. Once that record is on the disk the set is
// committed: the renames that follow are carried out again by whoever meets
// the record next (ResolveFileSet), so a writer killed between two renames
// leaves nothing half done for long. Without the record, new files lying
// about are what a killed write left before its commit, and the old set
// stands.
//
// A reader of such a set calls ResolveFileSet with the set's first path
// before it opens the files; every write of the set does so itself.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// One file of a set: its path and the function that writes its contents
// into the new file's stream (false when it could not).
struct FileSetEntry {
  std::string path;
  std::function<bool(std::FILE*)> write;
};

// Writes the files as one set; the first entry's folder holds the commit
// record. The folders are made as WriteFileAtomically makes them. On
// failure every old file is as it was, *failed (when given) is the path
// whose write failed and reason says why.
bool WriteFileSetAtomically(const std::vector<FileSetEntry>& files, std::string* failed = nullptr,
                            std::string* reason = nullptr);

// Finishes a set that a killed writer committed but did not put in place
// (its first path firstPath). Nothing when no commit record is there.
void ResolveFileSet(const std::string& firstPath);

}  // namespace qv
