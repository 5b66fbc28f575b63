/*
 * Watches a run's disk space and memory from a thread of its own and raises a stop flag when
 * either runs short. The constructor derives the limits from what is free at the start and then
 * starts the thread; the destructor wakes and joins it. A user's cancel raises the same flag but
 * writes no fault text, which is how the two can be told apart. The mutex guards that text and the
 * wait.
 */
#include "engine/qvxspice/disk_watch.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qv {

namespace {

// The free space a run leaves for the listing and the user's own files: this
// much, or a sixteenth of what was free when it started where that is less
// (a small disk still takes a run that fits on it).
constexpr std::uint64_t kLeastFreeSpace = 64ull << 20;
// With 160 MB free at the start the limit is 10 MB; from 1 GB upwards it is the full 64 MB.
constexpr std::uint64_t kLeastFreeShare = 16;
// How often the free space is looked at; a user's cancel is passed on at
// once (the run looks at it every few milliseconds).
constexpr auto kLookEvery = std::chrono::milliseconds(20);
// Five looks of 20 ms put about 100 ms between two checks of disk and memory.
constexpr int kLooksPerSpaceCheck = 5;
// The memory a run leaves available, as the space it leaves on a disk.
constexpr std::uint64_t kLeastAvailableMemory = 256ull << 20;
constexpr std::uint64_t kLeastAvailableShare = 16;
constexpr const char* kMemoryBoundVariable = "QV_ENGINE_MEMORY_MB";

bool DeviceOf(const std::string& path, dev_t& device) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  device = st.st_dev;
  return true;
}

// The bytes of the files in folder (ngspice writes a few, none below it).
std::uint64_t BytesIn(const std::string& folder) {
  std::uint64_t bytes = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code lets an entry whose size cannot be read be skipped without ending the
    // walk.
    std::error_code sizeError;
    const std::uintmax_t size = it->file_size(sizeError);
    if (!sizeError) bytes += size;
  }
  return bytes;
}

}  // namespace

bool AvailableMemory(std::uint64_t& bytes) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (in >> key >> kilobytes) {
    // Takes the unit and the line's end, so the next key is read from the start of a line.
    std::getline(in, unit);
    if (key == "MemAvailable:") {
      bytes = kilobytes << 10;
      return true;
    }
  }
  return false;
}

// Linux lists children per thread, so the walk covers each thread of this process. Processes
// started by those children are not counted, and one that ends meanwhile adds nothing.
std::uint64_t ChildrenResidentMemory() {
  std::uint64_t bytes = 0;
  const long page = ::sysconf(_SC_PAGESIZE);
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
    std::ifstream children(it->path() / "children");
    long pid = 0;
    while (children >> pid) {
      std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
      std::uint64_t size = 0, resident = 0;
      // statm counts in pages: 1000 resident pages of 4096 bytes are 4096000 bytes.
      if (statm >> size >> resident) bytes += resident * static_cast<std::uint64_t>(page > 0 ? page : 4096);
    }
  }
  return bytes;
}

bool FreeDiskSpace(const std::string& path, std::uint64_t& bytes) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return false;
  // f_bavail is what an unprivileged process may still use, counted in units of f_frsize. The cast
  // comes first so that the product is formed in 64 bits.
  bytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  return true;
}

DiskWatch::DiskWatch(std::vector<std::string> folders, std::string staging, const std::atomic<bool>* userCancel)
    : staging_(std::move(staging)), userCancel_(userCancel) {
  dev_t stagingDevice{};
  const bool stagingKnown = !staging_.empty() && DeviceOf(staging_, stagingDevice);
  for (std::string& path : folders) {
    std::uint64_t free = 0;
    dev_t device{};
    if (path.empty() || !FreeDiskSpace(path, free) || !DeviceOf(path, device)) continue;
    // On the staging folder's own device the free space already shrinks as its files grow. On
    // another device it does not, so the watch subtracts them there.
    const bool takesStaging = stagingKnown && device != stagingDevice;
    folders_.push_back({std::move(path), std::min(kLeastFreeSpace, free / kLeastFreeShare), takesStaging});
  }
  std::uint64_t available = 0;
  if (AvailableMemory(available)) leastAvailable_ = std::min(kLeastAvailableMemory, available / kLeastAvailableShare);
  if (const char* bound = std::getenv(kMemoryBoundVariable); bound && *bound) {
    char* end = nullptr;
    const unsigned long long megabytes = std::strtoull(bound, &end, 10);
    // The whole value must be a number above 0: "512" sets 536870912 bytes, while "512MB" is
    // ignored.
    if (*end == '\0' && megabytes > 0) mostHeld_ = static_cast<std::uint64_t>(megabytes) << 20;
  }
  try {
    // Started last, because the thread reads the folders and limits without a lock.
    thread_ = std::thread([this] { Watch(); });
  } catch (const std::system_error&) {
    // Without a thread the run goes on unwatched; the cancel still comes
    // through once the watch ends it.
  }
}

DiskWatch::~DiskWatch() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's test of
    // it and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::string DiskWatch::Fault() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fault_;
}

std::string DiskWatch::MemoryFault() const {
  if (leastAvailable_ == 0 && mostHeld_ == 0) return std::string();
  const std::uint64_t held = ChildrenResidentMemory();
  std::uint64_t available = 0;
  // Low memory counts against the run only if its children hold at least as much as the limit.
  // With a limit of 256 MB, 100 MB available and 50 MB held, other programs are the cause and the
  // run goes on.
  const bool short_ = leastAvailable_ > 0 && AvailableMemory(available) && available < leastAvailable_ &&
                      held >= leastAvailable_;
  if (!short_ && (mostHeld_ == 0 || held <= mostHeld_)) return std::string();
  return "the simulation was stopped: its data outgrew the memory a run may take (the simulator held " +
         std::to_string(held >> 20) + " MB" +
         (short_ ? ", leaving " + std::to_string(available >> 20) + " MB available)"
                 : std::string(" of the ") + std::to_string(mostHeld_ >> 20) + " MB " + kMemoryBoundVariable + " allows)");
}

void DiskWatch::Watch() {
  for (int look = 0; !ending_.load(); ++look) {
    if (userCancel_ && userCancel_->load()) stop_ = true;
    // The first look already checks. Once the flag is up the checks stop, so the first fault's
    // text stays.
    if (look % kLooksPerSpaceCheck == 0 && !stop_.load()) {
      std::uint64_t staged = 0;
      bool stagedCounted = false;
      for (const Folder& f : folders_) {
        std::uint64_t free = 0;
        if (!FreeDiskSpace(f.path, free)) continue;
        if (f.takesStaging) {
          // The staging folder is measured at most once per check, however many folders need its
          // size.
          if (!stagedCounted) staged = BytesIn(staging_);
          stagedCounted = true;
          // Stops at 0 because the unsigned difference would wrap. With 500 MB free and 450 MB
          // staged, 50 MB remain, which is below a 64 MB limit.
          free = free > staged ? free - staged : 0;
        }
        if (free >= f.least) continue;
        {
          // The text is stored before the flag is raised, so whoever sees the stop finds its
          // reason.
          std::lock_guard<std::mutex> lock(mutex_);
          fault_ = "the simulation was stopped: its data outgrew the free space of the disk that holds " + f.path +
                   " (" + std::to_string(free >> 20) + " MB left)";
        }
        stop_ = true;
        break;
      }
      if (!stop_.load()) {
        const std::string memory = MemoryFault();
        if (!memory.empty()) {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            fault_ = memory;
          }
          stop_ = true;
        }
      }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Sleeps until the next look, but returns at once when the destructor sets the flag. After a
    // stop the loop keeps turning until then.
    wake_.wait_for(lock, kLookEvery, [this] { return ending_.load(); });
  }
}

}  // namespace qv
