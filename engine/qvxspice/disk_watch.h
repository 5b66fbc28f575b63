// A watch on the free space of the folders a run writes into.
//
// ngspice writes its data file for as long as an analysis goes on, and a
// sweep or transient of more points than anyone meant fills the disk: the
// user's other files then cannot be saved and ngspice stops with a file cut
// short. The watch looks at the free space of each folder while the run
// goes on and, once the run has eaten into the last of it, ends the run
// (as a cancel does) and says why; the run then leaves no data file.
// ngspice writes into the run's work folder, whose files are copied beside
// the netlist when the run ends: a folder on another disk than the work
// folder must also find room for what the work folder holds by then.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv {

class DiskWatch {
 public:
  // Watches folders from now on; the files of staging (may be empty) are
  // counted against each folder of another disk. userCancel (may be null)
  // is passed on.
  DiskWatch(std::vector<std::string> folders, std::string staging, const std::atomic<bool>* userCancel);
  ~DiskWatch();
  DiskWatch(const DiskWatch&) = delete;
  DiskWatch& operator=(const DiskWatch&) = delete;

  // The cancel to give the run: true once the user cancelled or a disk ran
  // full.
  const std::atomic<bool>* cancel() const { return &stop_; }
  // "" while there is room, else the message that says the run was stopped.
  std::string Fault() const;

 private:
  struct Folder {
    std::string path;
    std::uint64_t least = 0;  // the free space the run must leave
    bool takesStaging = false;  // the staging folder's files come here at the end
  };
  void Watch();

  std::vector<Folder> folders_;
  std::string staging_;
  const std::atomic<bool>* userCancel_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ending_{false};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::string fault_;
  std::thread thread_;
};

// The free space of the file system that holds path, in bytes; false when
// it cannot be told.
bool FreeDiskSpace(const std::string& path, std::uint64_t& bytes);

}  // namespace qv
