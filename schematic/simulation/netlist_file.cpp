#include "schematic/simulation/netlist_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "common/atomic_file.h"
#include "common/file_set.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/xref_map.h"

namespace {

struct NetlistSink {
  std::string target;   // the file the netlist replaces
  std::string prefix;   // what the file held, for a netlist appended to it
  std::unique_ptr<qv::FileReplacement> file;  // the new file, made as the compile starts
  bool failureShown = false;
  char* buffer = nullptr;
  std::size_t size = 0;
};

NetlistSink gSink;

// The netlist last closed: what the file held before it (appended to) and
// the stream's text, kept in the memory it was written into: a big
// schematic's netlist runs to tens of megabytes, which a copy would hold
// twice while its map is held too.
struct NetlistText {
  std::string prefix;
  std::unique_ptr<char, void (*)(void*)> buffer{nullptr, std::free};
  std::size_t size = 0;
};
NetlistText gLastText;

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  text->clear();
  // Room for the whole file at once: a big netlist appended block by block
  // would be copied over and over as the text grows.
  struct stat st;
  if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) text->reserve(static_cast<std::size_t>(st.st_size));
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text->append(block, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

void EndStream(NetlistText* text) {
  if (Doc().gNetlistFile) std::fclose(Doc().gNetlistFile);
  Doc().gNetlistFile = nullptr;
  text->prefix = std::move(gSink.prefix);
  text->buffer.reset(gSink.buffer);
  text->size = gSink.buffer ? gSink.size : 0;
  gSink.prefix.clear();
  gSink.buffer = nullptr;
  gSink.size = 0;
}

}  // namespace

int OpenNetlistFile(const std::string& path, int mode) {
  DiscardNetlistFile();
  gSink = NetlistSink();
  gSink.target = path;
  // A set that a killed compile committed is put in place before anything
  // looks at the old files.
  qv::ResolveFileSet(path);
  // The new file is made as the compile starts, so that a folder or file
  // that cannot be written is reported before any work is done.
  gSink.file = std::make_unique<qv::FileReplacement>(path);
  if (!gSink.file->open()) {
    // The system's reason, so that the user knows what to change.
    const std::string reason = gSink.file->FailureText();
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s\n\n%s", path.c_str(), reason.c_str());
    return 0;
  }
  struct stat st;
  if (mode == 3 && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !ReadWholeFile(path, &gSink.prefix)) {
    const std::string reason = std::string(std::strerror(errno)) + ".";
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s\n\n%s", path.c_str(), reason.c_str());
    return 0;
  }
  Doc().gNetlistFile = open_memstream(&gSink.buffer, &gSink.size);
  if (!Doc().gNetlistFile) {
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s", path.c_str());
    return 0;
  }
  return 1;
}

int NetlistStreamGood() { return Doc().gNetlistFile && !std::ferror(Doc().gNetlistFile); }

void ReportNetlistWriteFailure() {
  if (gSink.failureShown) return;
  gSink.failureShown = true;
  // The compile writes into memory until the netlist is whole, and a write
  // there fails only when memory runs out: that is the reason.
  ErrorBox(0, "%s",
           qv::WithWriteFailureReason("Cannot write to SPICE file " + gSink.target, qv::WriteFailureReason(ENOMEM)).c_str());
}

int CloseNetlistFile() {
  if (!Doc().gNetlistFile) return 0;
  bool good = std::fflush(Doc().gNetlistFile) == 0 && !std::ferror(Doc().gNetlistFile);
  EndStream(&gLastText);
  std::unique_ptr<qv::FileReplacement> file = std::move(gSink.file);
  if (!good) {
    ClosedMap dropped;
    TakeClosedMap(&dropped);  // the map of a netlist that is not written stays as it was
    ReportNetlistWriteFailure();
    return 0;
  }
  file.reset();  // the early check is done: the set below writes the file
  // The netlist and its map go to the disk as one set, so that no kill or
  // failure leaves the new map beside the old netlist.
  const auto writeText = [](std::string_view first, std::string_view second) {
    return [first, second](std::FILE* f) {
      return std::fwrite(first.data(), 1, first.size(), f) == first.size() &&
             std::fwrite(second.data(), 1, second.size(), f) == second.size();
    };
  };
  std::vector<qv::FileSetEntry> set{
      {gSink.target, writeText(gLastText.prefix, std::string_view(gLastText.buffer.get() ? gLastText.buffer.get() : "",
                                                                  gLastText.size))}};
  ClosedMap map;
  if (TakeClosedMap(&map)) set.push_back({map.path, writeText(map.text(), {})});
  const std::string& mapPath = map.path;
  std::string failed, reason;
  if (qv::WriteFileSetAtomically(set, &failed, &reason)) return 1;
  gSink.failureShown = true;
  if (failed == mapPath && !mapPath.empty())
    ErrorBox(0, "Error writing netlist map file %s\n\n%s", mapPath.c_str(), reason.c_str());
  else
    ErrorBox(0, "Cannot write to SPICE file %s\n\n%s", gSink.target.c_str(), reason.c_str());
  return 0;
}

void DiscardNetlistFile() {
  gSink.file.reset();
  if (!Doc().gNetlistFile) return;
  EndStream(&gLastText);
}

std::string LastNetlistText() {
  return gLastText.prefix + std::string(gLastText.buffer ? gLastText.buffer.get() : "", gLastText.size);
}

void BackupNetlistFile(const std::string& netlistPath, const std::string& backupPath) {
  std::string text;
  struct stat st;
  if (backupPath.empty() || ::stat(netlistPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (ReadWholeFile(netlistPath, &text)) qv::WriteFileAtomically(backupPath, text);
}
