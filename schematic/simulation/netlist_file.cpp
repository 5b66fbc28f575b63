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
#include "common/regular_file.h"
#include "common/write_failure.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/simulation/xref_map.h"

namespace {

struct NetlistSink {
  std::string target;   // the file the netlist replaces
  std::unique_ptr<qv::FileReplacement> file;  // the new file, made as the compile starts
  // The compile's stream, straight into the new file: a big schematic's
  // netlist runs to tens of megabytes, which would be held in memory with
  // its map until both were whole.
  std::unique_ptr<qv::ReplacementStream> out;
  bool failureShown = false;
};

NetlistSink gSink;

// The netlist last put in place, for LastNetlistText.
std::string gLastWritten;

bool ReadWholeFile(const std::string& path, std::string* text) {
  std::FILE* f = qv::OpenRegularStream(path, "rb");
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

// Ends the compile's stream; false when a write into it failed.
bool EndStream(SchematicDocument& doc) {
  std::FILE* stream = doc.gNetlistFile;
  doc.gNetlistFile = nullptr;
  if (gSink.out && stream == gSink.out->stream()) return gSink.out->Close();
  if (stream) std::fclose(stream);
  return false;
}

}  // namespace

int OpenNetlistFile(SchematicDocument& doc, const std::string& path, int mode) {
  DiscardNetlistFile(doc);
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
    std::string reason = gSink.file->FailureText();
    // The netlist and the results go beside the schematic: a folder that
    // may not be written (the installed examples) needs the schematic saved
    // elsewhere first.
    const int error = gSink.file->error();
    if (error == EACCES || error == EPERM || error == EROFS)
      reason += "\n\nThe simulation writes its files beside the schematic, and this folder cannot be written. "
                "Save the schematic in a folder of your own (File > Save As), then run it from there.";
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s\n\n%s", path.c_str(), reason.c_str());
    return 0;
  }
  std::string prefix;
  struct stat st;
  if (mode == 3 && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !ReadWholeFile(path, &prefix)) {
    const std::string reason = std::string(std::strerror(errno)) + ".";
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s\n\n%s", path.c_str(), reason.c_str());
    return 0;
  }
  gSink.out = std::make_unique<qv::ReplacementStream>(*gSink.file);
  doc.gNetlistFile = gSink.out->stream();
  if (!doc.gNetlistFile) {
    gSink.out.reset();
    gSink.file.reset();
    ErrorBox(0, "Cannot open spice netlist file %s", path.c_str());
    return 0;
  }
  std::fwrite(prefix.data(), 1, prefix.size(), doc.gNetlistFile);
  return 1;
}
int OpenNetlistFile(const std::string& path, int mode) { return OpenNetlistFile(Doc(), path, mode); }

int NetlistStreamGood(SchematicDocument& doc) { return doc.gNetlistFile && !std::ferror(doc.gNetlistFile); }
int NetlistStreamGood() { return NetlistStreamGood(Doc()); }

void ReportNetlistWriteFailure() {
  if (gSink.failureShown) return;
  gSink.failureShown = true;
  // The stream's first failed write gives the reason; one that is still
  // held in its buffer has not failed yet.
  const int error = gSink.out && gSink.out->error() ? gSink.out->error() : EIO;
  ErrorBox(0, "%s",
           qv::WithWriteFailureReason("Cannot write to SPICE file " + gSink.target, qv::WriteFailureReason(error)).c_str());
}

int CloseNetlistFile(SchematicDocument& doc) {
  if (!doc.gNetlistFile) return 0;
  const bool good = EndStream(doc);
  if (!good || MapWriteFailed()) {
    ClosedMap dropped;
    TakeClosedMap(&dropped);  // the map of a netlist that is not written stays as it was
    if (!good) ReportNetlistWriteFailure();
    gSink.out.reset();
    gSink.file.reset();
    return 0;
  }
  gSink.out.reset();
  // The netlist and its map go in place as one set, so that no kill or
  // failure leaves the new map beside the old netlist.
  qv::FileSetReplacement set;
  set.Adopt(gSink.target, std::move(gSink.file));
  ClosedMap map;
  if (TakeClosedMap(&map)) set.Adopt(map.path, std::move(map.file));
  const std::string& mapPath = map.path;
  if (set.Commit()) {
    gLastWritten = gSink.target;
    return 1;
  }
  gSink.failureShown = true;
  if (set.failedPath() == mapPath && !mapPath.empty())
    ErrorBox(0, "Error writing netlist map file %s\n\n%s", mapPath.c_str(), set.reason().c_str());
  else
    ErrorBox(0, "Cannot write to SPICE file %s\n\n%s", gSink.target.c_str(), set.reason().c_str());
  return 0;
}
int CloseNetlistFile() { return CloseNetlistFile(Doc()); }

void DiscardNetlistFile(SchematicDocument& doc) {
  if (doc.gNetlistFile) EndStream(doc);
  gSink.out.reset();
  gSink.file.reset();
}
void DiscardNetlistFile() { DiscardNetlistFile(Doc()); }

std::string LastNetlistText() {
  std::string text;
  if (!gLastWritten.empty()) ReadWholeFile(gLastWritten, &text);
  return text;
}

void BackupNetlistFile(const std::string& netlistPath, const std::string& backupPath) {
  struct stat st;
  if (backupPath.empty() || ::stat(netlistPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  // The old netlist is only ever replaced by a new file, never written
  // into, so the backup can be that file under a second name: a big
  // netlist is then neither copied nor synced again.
  qv::KeepBackupOf(netlistPath, backupPath);
}
