#include "common/parallel_parts.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qv {
namespace {

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where the unified (v2) control group hierarchy is mounted, from the
// process's mount table; empty when there is none.
std::string CgroupTwoMount() {
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  while (std::getline(in, line)) {
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS... - FSTYPE SOURCE OPTIONS
    const std::size_t dash = line.find(" - ");
    if (dash == std::string::npos || line.compare(dash + 3, 8, "cgroup2 ") != 0) continue;
    std::istringstream fields(line.substr(0, dash));
    std::string id, parent, device, root, mount;
    if (fields >> id >> parent >> device >> root >> mount) return mount;
  }
  return {};
}

// The tightest cpu.max of the process's control group and the groups above
// it: each level caps those below. 0 without a limit.
int CgroupProcessorLimit() {
  const std::string mount = CgroupTwoMount();
  if (mount.empty()) return 0;
  std::string group;
  std::istringstream lines(ReadSmallFile("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("0::", 0) == 0) group = line.substr(3);
  }
  int limit = 0;
  while (true) {
    const int here = ProcessorsOfCpuMax(ReadSmallFile(mount + group + "/cpu.max"));
    if (here > 0 && (limit == 0 || here < limit)) limit = here;
    const std::size_t slash = group.rfind('/');
    if (group.empty() || slash == std::string::npos) break;
    group.erase(slash);
  }
  return limit;
}

}  // namespace

void RunInParallel(int parts, const std::function<void(int part)>& work) {
  std::vector<std::thread> workers;
  std::vector<int> leftOver;
  for (int k = 1; k < parts; ++k) {
    try {
      workers.emplace_back(work, k);
    } catch (const std::system_error&) {
      leftOver.push_back(k);
    }
  }
  if (parts > 0) work(0);
  for (int k : leftOver) work(k);
  for (std::thread& t : workers) t.join();
}

int ProcessorsOfCpuMax(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos) return 0;
  const std::string_view quota = text.substr(0, space);
  const std::string_view period = text.substr(space + 1);
  long long q = 0, p = 0;
  auto rq = std::from_chars(quota.data(), quota.data() + quota.size(), q);
  auto rp = std::from_chars(period.data(), period.data() + period.size(), p);
  if (rq.ec != std::errc() || rq.ptr != quota.data() + quota.size() || rp.ec != std::errc() ||
      rp.ptr != period.data() + period.size() || q <= 0 || p <= 0) {
    return 0;  // "max", or nothing readable: no limit
  }
  return static_cast<int>(std::min<long long>((q + p - 1) / p, 1 << 20));
}

int UsableProcessors() {
  int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof mask, &mask) == 0) processors = std::max(1, CPU_COUNT(&mask));
  // The group's limit is read once: it is the container's, which a process
  // does not change under itself; the affinity is asked every time, as a
  // thread may be pinned after the start.
  static const int limit = CgroupProcessorLimit();
  if (limit > 0) processors = std::min(processors, limit);
  return processors;
}

int MaxParallelParts() { return std::clamp(UsableProcessors(), 1, 4); }

}  // namespace qv
