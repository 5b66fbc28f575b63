// schdump FILE: prints a schematic file (.sch or .hsc, of any version the
// readers accept) as stable text: header state, model links, symbols, every
// page with its objects and fields, and the set-up blocks.
//
// The reader's message boxes go to standard error, one line each, and its
// questions are answered No, so that the file is shown as stored. Exit
// status: 0 for a clean read; 1 when the reader reported an error (a
// warning still prints what was kept, a fatal error prints nothing on
// standard output); 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "common/message_box.h"
#include "common/tool_usage.h"
#include "schematic/drawing/drawing_context.h"
#include "schematic/shell/document_lifecycle.h"
#include "schematic/model/pages.h"
#include "schematic/model/schematic_dump.h"
#include "schematic/model/schematic_reader.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/simulation_setup.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_table.h"

namespace {

constexpr char kUsage[] = "usage: schdump FILE\n";

// Prints every box as it comes and answers questions with No.
class StderrMessages : public qv::MessageUi {
 public:
  qv::BoxAnswer Show(const qv::BoxRequest& request) override {
    std::string text = request.text;
    for (char& c : text)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), text.c_str());
    switch (request.buttons) {
      case qv::BoxButtons::YesNo:
      case qv::BoxButtons::YesNoCancel: return qv::BoxAnswer::No;
      case qv::BoxButtons::OkCancel: return qv::BoxAnswer::Cancel;
      default: return qv::BoxAnswer::Ok;
    }
  }
  void RequestQuit(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (qv::AsksForHelp(argc, argv)) return qv::ShowToolHelp(kUsage);
  if (argc != 2) return qv::ToolUsageError(kUsage);
  StderrMessages messages;
  qv::SetMessageUi(&messages);
  SetDrawingDefaults();
  InitSimulationSetup();
  ResetSimulationSetup();
  SymbolTableInit(0);
  ResetPageTable();
  NewTopLevelCircuit();

  int read = StoreSchematicRead(ReadSchematicFile(argv[1], kReadDocument));
  if (read) std::fputs(DumpSchematicDocument().c_str(), stdout);
  qv::SetMessageUi(nullptr);
  return read && Doc().gSchematicReadCode == 0 ? 0 : 1;
}
