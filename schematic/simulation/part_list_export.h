// File > Export As > Part List: a plain exchange file for board layout and
// documentation, with every part (sources left out) and then the nets of
// every circuit.
#pragma once

#include <string>

struct PartListWriteResult {
  enum Outcome { kWritten, kCannotOpen, kNetsFailed, kWriteFailed };
  Outcome outcome = kWritten;
  int partCount = 0;
  std::string reason;  // why the file could not be opened or written
};
// Writes the part list of every page to path; the page that was current is
// current again afterwards. kNetsFailed when a page's node tables could not
// be built: the net section ends there. kWriteFailed when the file could not
// be written whole: the old file stays as it was.
PartListWriteResult WritePartList(const std::string& path);

// Writes the part list (120): asks for the file, writes it and reports the
// outcome in a message box.
void ExportPartList(void* owner);
