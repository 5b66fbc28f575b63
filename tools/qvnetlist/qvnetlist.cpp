// qvnetlist FILE.sch: compiles a schematic file into its SPICE netlist
// <title>.CIR and cross-reference map <title>.MAP beside it, through the
// same compiler the schematic editor runs, without a window. Messages go to
// stderr and every question takes its default answer.
//
// Exit status: 0 when the netlist was written, 1 when the schematic could
// not be read whole, the compile failed or reported an error (an error box,
// or a hierarchy file it could not read), 2 for a wrong command line. A
// schematic read with an error (damaged, cut short, its simulation set-up
// lost) is not compiled: the editor shows what was left of it, but a
// netlist of that part would pass for the circuit's own and replace the
// good one.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "common/program_start.h"
#include "common/tool_usage.h"
#include "modeldb/model_database_folder.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/shell/hierarchy_navigation.h"
#include "schematic/simulation/netlist_compiler.h"

namespace {

constexpr char kUsage[] = "usage: qvnetlist FILE.sch\n";

void SetFolder(char* target, const std::string& text) { std::snprintf(target, kMaxPath, "%s", text.c_str()); }

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// The records read from a big schematic take about 1.6 to 1.9 times the
// file's size on the heap, a few hundred bytes at a time: grown page by
// page, the heap costs a page fault every few records. It is grown once to
// twice that size and not given back before the end. The pages of the
// first one and a half times the file's size, which the records always
// fill, are had at once (one call instead of a fault for each); the rest as
// they are first written, so that the memory held stays what the records
// take. They are small pages: asked for in huge ones, the call waited for
// the system to compact its memory (on a busy machine, 3 s of a 4.5 s run
// on 10^6 parts, doubling the cost per part from 10^5 parts). A system that
// refuses any step just leaves the heap to grow as usual.
void PrepareHeapFor(const char* path) {
  constexpr std::size_t kSmallest = std::size_t{4} << 20;
  constexpr std::size_t kLargest = std::size_t{1} << 30;
  struct stat st;
  if (::stat(path, &st) != 0 || st.st_size <= 0) return;
  const std::size_t want = std::min(kLargest, 2 * static_cast<std::size_t>(st.st_size));
  if (want < kSmallest) return;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * want));
  mallopt(M_MMAP_MAX, 0);
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  void* block = std::malloc(want);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::free(block);
  mallopt(M_MMAP_MAX, 65536);
  if (!block || after <= before) return;
  const std::uintptr_t first = (before + 4095) & ~std::uintptr_t{4095};
  const std::uintptr_t filled = std::min<std::uintptr_t>(after, before + want / 4 * 3) & ~std::uintptr_t{4095};
  if (filled > first) {
    // Where the system gives huge pages without being asked, it is told not to.
    madvise(reinterpret_cast<void*>(first), filled - first, MADV_NOHUGEPAGE);
    madvise(reinterpret_cast<void*>(first), filled - first, MADV_POPULATE_WRITE);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  if (argc != 2) return qv::ToolUsageError(kUsage);
  PrepareHeapFor(argv[1]);
  std::string folder = qv::SuiteProgramFolder();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  SetFolder(Session().gProgramFolder, folder);
  // The engine's default statistics come with the model database.
  SetFolder(Session().gStatisticsIncludePath, DefaultStatisticsPath());
  SetDrawingDefaults();
  InitSimulationSetup();
  ResetSimulationSetup();
  SymbolTableInit(0);
  ResetPageTable();
  NewTopLevelCircuit();
  // The hierarchy blocks' files become subcircuits of the netlist.
  InstallHierarchyNetlistHooks();

  char path[kMaxPath];
  GetFullPath(argv[1], path, sizeof path);
  SetSchematicPath(path);
  SchematicReadResult read = ReadSchematicFile(path, kReadDocument);
  const bool readWhole = read.code == 0 && !read.setupLost &&
                         std::none_of(read.messages.begin(), read.messages.end(),
                                      [](const SchematicReadMessage& m) { return m.kind == ReadMessageKind::kError; });
  if (!StoreSchematicRead(std::move(read)) || !readWhole) return 1;
  NetlistCompileResult result = CompileNetlist(Doc(), NetlistCompileInputsOf(Doc(), Session()), kCompileForRun);
  // The editor keeps such a netlist (its user has read why it is short); a
  // script must not take it for a good one.
  const bool errors = std::any_of(result.messages.begin(), result.messages.end(), IsErrorBox);
  return result.code > 0 && !errors && result.hierarchyFilesLeftOut.empty() ? 0 : 1;
}
