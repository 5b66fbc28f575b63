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
//
// The memory is watched alike: ngspice holds the data of a run that prints
// tables or runs a series in its memory until the run ends, and a run of
// more points than anyone meant would take all of it. The watch ends the run
// once the simulator's processes hold more than the memory a run may take:
// what leaves less than 256 MB available (a sixteenth of what was
// available at the start, on a small machine), or the megabytes that
// QV_ENGINE_MEMORY_MB gives where that is less.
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

  // "" while the simulator's memory is within bounds, else the fault.
  std::string MemoryFault() const;

  std::vector<Folder> folders_;
  std::uint64_t leastAvailable_ = 0;  // the memory the run must leave available; 0: not watched
  std::uint64_t mostHeld_ = 0;        // the most the simulator may hold; 0: no bound of its own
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

// The memory the system has available for new work (MemAvailable), in
// bytes; false when it cannot be told.
bool AvailableMemory(std::uint64_t& bytes);

// The resident memory of this process's children together, in bytes.
std::uint64_t ChildrenResidentMemory();

}  // namespace qv
