#include "schematic/simulation/netlist_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "common/atomic_file.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"

namespace {

struct NetlistSink {
  std::string target;   // the file the netlist replaces
  std::string prefix;   // what the file held, for a netlist appended to it
  bool created = false; // the open made an empty file that did not exist before
  bool failureShown = false;
  char* buffer = nullptr;
  std::size_t size = 0;
};

NetlistSink gSink;
std::string gLastText;

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  text->clear();
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text->append(block, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// A regular file (or none yet) is replaced whole; anything else (a device,
// a pipe) cannot be renamed over and takes the text as it stands.
bool WriteNetlistTarget(const std::string& path, const std::string& text) {
  struct stat st;
  std::string target = qv::WriteTarget(path);
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return qv::WriteFileAtomically(path, text);
  std::FILE* f = std::fopen(target.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

void EndStream(std::string* text) {
  if (Doc().gNetlistFile) std::fclose(Doc().gNetlistFile);
  Doc().gNetlistFile = nullptr;
  if (text) *text = gSink.prefix + std::string(gSink.buffer ? gSink.buffer : "", gSink.size);
  std::free(gSink.buffer);
  gSink.buffer = nullptr;
  gSink.size = 0;
}

void RemovePlaceholder() {
  struct stat st;
  if (gSink.created && ::stat(gSink.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    ::unlink(gSink.target.c_str());
}

}  // namespace

int OpenNetlistFile(const std::string& path, int mode) {
  DiscardNetlistFile();
  gSink = NetlistSink();
  gSink.target = path;
  struct stat st;
  bool existed = ::stat(gSink.target.c_str(), &st) == 0;
  // The file is opened once as the compile starts so that a folder or file
  // that cannot be written is reported before any work is done.
  std::FILE* probe = gSink.target.empty() ? nullptr : std::fopen(gSink.target.c_str(), "a");
  if (!probe) {
    ErrorBox(0, "Cannot open spice netlist file %s", path.c_str());
    return 0;
  }
  std::fclose(probe);
  gSink.created = !existed;
  if (mode == 3 && existed && S_ISREG(st.st_mode) && !ReadWholeFile(gSink.target, &gSink.prefix)) {
    ErrorBox(0, "Cannot open spice netlist file %s", path.c_str());
    return 0;
  }
  Doc().gNetlistFile = open_memstream(&gSink.buffer, &gSink.size);
  if (!Doc().gNetlistFile) {
    RemovePlaceholder();
    ErrorBox(0, "Cannot open spice netlist file %s", path.c_str());
    return 0;
  }
  return 1;
}

int NetlistStreamGood() { return Doc().gNetlistFile && !std::ferror(Doc().gNetlistFile); }

void ReportNetlistWriteFailure() {
  if (gSink.failureShown) return;
  gSink.failureShown = true;
  ErrorBox(0, "Cannot write to SPICE file");
}

int CloseNetlistFile() {
  if (!Doc().gNetlistFile) return 0;
  bool good = std::fflush(Doc().gNetlistFile) == 0 && !std::ferror(Doc().gNetlistFile);
  EndStream(&gLastText);
  if (good && WriteNetlistTarget(gSink.target, gLastText)) return 1;
  ReportNetlistWriteFailure();
  RemovePlaceholder();
  return 0;
}

void DiscardNetlistFile() {
  if (!Doc().gNetlistFile) return;
  EndStream(&gLastText);
  RemovePlaceholder();
}

const std::string& LastNetlistText() { return gLastText; }

void BackupNetlistFile(const std::string& netlistPath, const std::string& backupPath) {
  std::string text;
  struct stat st;
  if (backupPath.empty() || ::stat(netlistPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  if (ReadWholeFile(netlistPath, &text)) qv::WriteFileAtomically(backupPath, text);
}
