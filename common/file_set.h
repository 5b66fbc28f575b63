// Files that belong together replaced as one set: a reader sees the old
// files or the new ones, never an old one beside a new one, however the
// writer ends (a kill at any point, a full disk, a failed write).
//
// The writer puts every new file beside its old one (a FileReplacement)
// and, once all of them are whole, gives each the set's own name for it
// (".<name>.new"), then writes the set's commit record ".<first name>.commit"
// beside the set's first file, which lists the new files and the files
// they replace (and the files the new set no longer has). Once that record
// is on the disk the set is committed: the renames that follow are carried
// out again by whoever meets the record next (ResolveFileSet), so a writer
// killed between two renames leaves nothing half done for long. Without the
// record, new files lying about are what a killed write left before its
// commit, and the old set stands.
//
// A reader of such a set calls ResolveFileSet with the set's first path
// before it opens the files; every write of the set does so itself.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace qv {

// A set filled file by file, for writers that make each file's contents in
// turn (a simulator's data file, then the listing that names it).
class FileSetReplacement {
 public:
  // firstPath is the file the set is known by: its commit record stands
  // beside it, and readers resolve the set through it. Empty: the first
  // file added.
  explicit FileSetReplacement(std::string firstPath = std::string());
  FileSetReplacement(const FileSetReplacement&) = delete;
  FileSetReplacement& operator=(const FileSetReplacement&) = delete;

  // Adds the next file of the set and gives back what its new contents are
  // written to.
  FileReplacement& Add(const std::string& path, WriteSafety safety = WriteSafety::Durable,
                       Folders folders = Folders::kExisting);
  // Adds the next file of the set with its new contents written already
  // (by a writer that streamed them into it as it made them).
  FileReplacement& Adopt(const std::string& path, std::unique_ptr<FileReplacement> file);
  // Writes the new contents of a file of the set through its descriptor;
  // fill answers false when it could not. False, with the file and the
  // system's reason kept, when anything failed.
  bool Fill(FileReplacement& file, const std::function<bool(int fd)>& fill);
  // The new set has no file at path (one beside the first file): it goes
  // when the set is put in place.
  void Remove(const std::string& path);
  // Finishes every file and commits the set. False when a file failed:
  // then every old file is as it was (or, when a rename after the commit
  // failed, the set is finished by the next reader or writer).
  bool Commit();

  // The file that failed, and why, in the system's words.
  const std::string& failedPath() const { return failedPath_; }
  const std::string& reason() const { return reason_; }

 private:
  bool Failed(const std::string& path, const std::string& why);
  bool Failed(const FileReplacement& file, int error);

  std::string firstPath_;
  std::vector<std::pair<std::string, std::unique_ptr<FileReplacement>>> files_;
  std::vector<std::string> removed_;
  std::string failedPath_;
  std::string reason_;
};

// A stream that writes a replacement's new contents straight to its
// file as they are made, so that a big file is never held in memory, and
// keeps the system's error of the first write that failed (a full disk's,
// a size limit's), which the stream's error flag alone would lose.
class ReplacementStream {
 public:
  // file must be open, with nothing written to it yet, and outlive the
  // stream.
  explicit ReplacementStream(FileReplacement& file);
  ~ReplacementStream();
  ReplacementStream(const ReplacementStream&) = delete;
  ReplacementStream& operator=(const ReplacementStream&) = delete;

  // Null when the stream could not be made (error() says why).
  std::FILE* stream() const { return stream_; }
  // Writes out what the stream holds and closes it. false when any write
  // failed.
  bool Close();
  // The first failed write's error number; 0 while every write went.
  int error() const { return sink_.error; }

  struct Sink {
    int fd = -1;
    int error = 0;
    // A file synced at its end is sent to the disk as it grows, a step at
    // a time, so that the sync then waits only for the last of it.
    bool writeBehind = false;
    long long written = 0;
    long long sent = 0;
  };

 private:
  Sink sink_;
  std::FILE* stream_ = nullptr;
};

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
