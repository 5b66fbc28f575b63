/*
 * Exports the part list in two walks over the pages, first the parts and then the nets, and
 * reports the result to the user. The text goes to a replacement file that takes the place of the
 * old one only on Commit, so a failed parts walk leaves the old file alone. The net lines are not
 * written here: building each page's node tables writes them through the file pointer set around
 * the second walk.
 */
#include "schematic/simulation/part_list_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/atomic_file.h"
#include "common/write_failure.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/simulation/node_table.h"
#include "schematic/simulation/part_list.h"

namespace {

std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

std::string PageTitle() { return Field(Doc().gTitleBlock.title, sizeof Doc().gTitleBlock.title); }

}  // namespace

PartListWriteResult WritePartList(const std::string& path) {
  PartListWriteResult result;
  qv::FileReplacement out(path);
  if (!out.open()) {
    result.outcome = PartListWriteResult::kCannotOpen;
    result.reason = out.FailureText();
    return result;
  }
  std::FILE* file = out.stream();
  bool written = true;
  int writeError = 0;  // of the write that stopped the parts
  // Kept so that the current circuit can be put back after both page walks.
  SubcktRecord* circuit = Doc().gCurrentCircuit;
  VisitAllPages([&](int page) {
    const TitleBlock& t = Doc().gTitleBlock;
    if (page == 0) {
      std::fprintf(file, "%s\n", PageTitle().c_str());
      std::fprintf(file, "*Revision: %s\n", Field(t.revision, sizeof t.revision).c_str());
      std::fprintf(file, "*Date %s\n", Field(t.revised, sizeof t.revised).c_str());
      std::fputs("\n*PARTS (attrs: ref,symbol,value,par1,par2,par3,par4)\n\n", file);
    } else {
      // Page indexes start at 0, so page index 1 is headed "Sheet 2".
      std::fprintf(file, "\n*Sheet %d: %s\n", page + 1, PageTitle().c_str());
    }
    // Cleared first so that an old error code is not reported as the reason for this write.
    errno = 0;
    written = WritePartListCircuits(file, &result.partCount);
    // Saved at once, because later library calls may change errno before the reason is made up.
    if (!written) writeError = errno;
    return written ? kPageVisitKeep : kPageVisitStop;
  });
  std::fputs("\n*END PARTS\n", file);

  // After a write error the nets are skipped, since the file will not be committed.
  if (written) {
    SetPartListFile(file);
    VisitAllPages([&](int page) {
      if (page == 0)
        std::fputs("\n*NET (node,part,pin#)\n\n", file);
      else
        std::fprintf(file, "\n*Sheet %d: %s\n", page + 1, PageTitle().c_str());
      // The build writes the net lines as it goes. Zero or a negative result ends the walk, but
      // the text so far is still committed with the outcome kNetsFailed.
      if (BuildNodeTables(kNodesForPartList) <= 0) {
        result.outcome = PartListWriteResult::kNetsFailed;
        return kPageVisitStop;
      }
      ShiftPageNodeNumbers();
      return kPageVisitKeep;
    });
    // Must be cleared before the stream goes away, or a later node table build would write to a
    // closed file.
    SetPartListFile(nullptr);
  }
  std::fputs("\n*END NET\n", file);
  Doc().gCurrentCircuit = circuit;
  // Commit is tried only when the parts were written whole. If it fails, kWriteFailed replaces an
  // earlier kNetsFailed.
  if (!written) {
    result.outcome = PartListWriteResult::kWriteFailed;
    result.reason = qv::WriteFailureReason(writeError);
  } else if (!out.Commit()) {
    result.outcome = PartListWriteResult::kWriteFailed;
    result.reason = out.FailureText();
  }
  return result;
}

void ExportPartList(void* owner) {
  const std::string path =
      ChooseTextFileToSave(owner, "Part list", std::string(Doc().gSchematicFolder) + Doc().gSchematicTitle);
  if (path.empty()) return;

  ShowWaitCursor(true);
  SetStatusText(1, "Writing part list...", -1);
  PartListWriteResult result = WritePartList(path);
  UpdateStatusBar();
  ShowWaitCursor(false);
  if (result.outcome == PartListWriteResult::kCannotOpen) {
    ErrorBox(0, "%s", qv::WithWriteFailureReason("Cannot open part list file " + path, result.reason).c_str());
    return;
  }
  if (result.outcome == PartListWriteResult::kWriteFailed) {
    ErrorBox(0, "%s", qv::WithWriteFailureReason("Cannot write to part list file " + path, result.reason).c_str());
    return;
  }
  // No return here: the file was saved with an incomplete net section, so the part count is
  // reported as well.
  if (result.outcome == PartListWriteResult::kNetsFailed) InfoBox("Error writing part list net");
  if (result.partCount > 0)
    InfoBox("Part list (%d parts) saved to %s", result.partCount, path.c_str());
  else
    InfoBox("Circuit has no parts");
}
