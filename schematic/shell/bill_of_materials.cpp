/*
 * Turns the parts of every page into a tab-separated list and writes it in one go or not at all.
 * WriteBillOfMaterials opens a replacement for the target file and has VisitAllPages call
 * BomWriter::WritePage, which walks the page's circuits and has WriteParts collect, sort and print
 * the parts of each. The writer keeps the first write error; from then on printing does nothing
 * and the page visit stops. The replacement is committed only when no write failed, and
 * ExportBillOfMaterials turns the result into a message.
 */
#include "schematic/shell/bill_of_materials.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/atomic_file.h"
#include "common/write_failure.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/pages.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_file_dialogs.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/screen_listener.h"
#include "schematic/model/subckt_records.h"
#include "schematic/model/symbol_records.h"

namespace {

// Holds copies of a part's texts, so sorting the lines leaves the document's part list in its own
// order.
struct BomLine {
  std::string reference;
  std::string value;
  std::string deviceType;
  std::string parameters[3];
};

// The size bounds the scan, so a field filled to its last byte without a NUL ends there.
std::string Field(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Device words by device letter, A to Z.
constexpr const char* kDeviceWords[26] = {
    "",         "",         "capacitor", "diode",    "VCVS",     "CCCS",    "VCCS",   // A-G
    "CCVS",     "I source", "JFET",      "core",     "inductor", "MOSFET",  "",       // H-N
    "",         "",         "BJT",       "resistor", "switch",   "tx line", "logic",  // O-U
    "V source", "",         "",          "",         "",                              // V-Z
};

// Sources, grounds and rails are no material; nor are the digital stimulus
// symbols.
bool Listed(const PartRecord* part, const SubcktRecord* circuit) {
  // A part belongs to a circuit by the address in owner, so WritePage can pass each record of the
  // circuit list in turn and get separate groups.
  if (part->owner != circuit || !part->symbol || part->symbol->kind != kSymbolPart) return false;
  if (PartPrefixMatches(part, "V") || PartPrefixMatches(part, "I")) return false;
  return std::strcmp(part->symbol->name, "UCLOCK") != 0 && std::strcmp(part->symbol->name, "UDATA") != 0;
}

class BomWriter {
 public:
  explicit BomWriter(std::FILE* file) : file_(file) {}

  bool failed() const { return failed_; }
  // The system's error number of the write that failed.
  int error() const { return error_; }
  int partCount() const { return count_; }

  // Prints like printf until the first failure, which is kept; later calls return at once. The
  // implicit this counts as argument 1, hence 2 and 3 in the format attribute.
  void Print(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (failed_) return;
    va_list args;
    va_start(args, fmt);
    // Cleared first, so that a failure that sets no errno is not reported with the number of some
    // earlier error.
    errno = 0;
    if (std::vfprintf(file_, fmt, args) < 0 || std::ferror(file_)) {
      failed_ = true;
      error_ = errno;
    }
    va_end(args);
  }

  // Page 0 carries the list's heading; later pages get a line with the page number counted from 1,
  // so index 1 prints as "Page 2". The head of the circuit list is the top level and has no
  // subcircuit lines around it.
  void WritePage(int page) {
    const TitleBlock& t = Doc().gTitleBlock;
    const std::string title = Field(t.title, sizeof t.title);
    if (page == 0) {
      Print("BOM: %s\n", title.c_str());
      Print("%s\n", Field(t.revision, sizeof t.revision).c_str());
      Print("Date %s\n", Field(t.revised, sizeof t.revised).c_str());
      Print("\nPART# \tREF#    \tVALUE/NAME  \tDEVICE    \tPARAMETER1 \tPARAMETER2 \tPARAMETER3\n");
    } else {
      Print("\n*Page %d: %s\n", page + 1, title.c_str());
    }
    SubcktRecord* top = Doc().gSubcktListHead;
    for (SubcktRecord* c = top; c && !failed_; c = c->next) {
      Doc().gCurrentCircuit = c;
      const std::string name = Field(c->name, sizeof c->name);
      if (c != top) Print("\n*Subcircuit: %s\n", name.c_str());
      WriteParts(c);
      if (c != top) Print("\n*End subcircuit: %s\n", name.c_str());
    }
    // Reached after a failed write too, since the loop ends by its condition and not by a return.
    Doc().gCurrentCircuit = top;
  }

 private:
  void WriteParts(const SubcktRecord* circuit) {
    std::vector<BomLine> lines;
    const PartRecord* part = Doc().gPartListHead;
    // Ends at the end of the list or after gPartCount parts, whichever comes first.
    for (int i = 0; part && i < Doc().gPartCount; ++i, part = part->next) {
      if (!Listed(part, circuit)) continue;
      BomLine line;
      line.reference = Field(part->reference, sizeof part->reference);
      line.value = Field(part->value, sizeof part->value);
      line.deviceType = BomDeviceType(part);
      for (int n = 0; n < 3; ++n) line.parameters[n] = BomParameterText(part, n);
      lines.push_back(std::move(line));
    }
    // Adds up over all circuits and pages for the closing total, while the PART# column starts
    // again at 1 in each group.
    count_ += static_cast<int>(lines.size());
    // Byte order of the references, so R10 comes before R2.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const BomLine& a, const BomLine& b) { return a.reference < b.reference; });
    int number = 0;
    for (const BomLine& line : lines) {
      // The widths are minimums: a longer text is printed whole and the tab still ends its column.
      Print("%-4d\t%-8s\t%-12s\t%-10s\t", ++number, line.reference.c_str(), line.value.c_str(),
            line.deviceType.c_str());
      for (const std::string& p : line.parameters) {
        // An absent parameter still takes its column, as one blank, so the ones after it stay in
        // place.
        if (p.empty())
          Print(" \t");
        else
          Print("%-11s\t", p.c_str());
      }
      Print("\n");
    }
  }

  std::FILE* file_;
  bool failed_ = false;
  int error_ = 0;
  int count_ = 0;
};

}  // namespace

std::string BomDeviceType(const PartRecord* part) {
  if (!part || !part->symbol) return {};
  const char* name = part->symbol->name;
  // The part's device letter says what it is, as it does for the netlist; a
  // symbol's name is free (a resistor may be drawn by a symbol named MYR).
  // The name only tells the kinds of one device apart.
  char first = part->deviceLetter[0] ? part->deviceLetter[0] : name[0];
  // toupper needs a value in the range of unsigned char, hence the inner cast.
  first = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
  // Digits and other signs leave here, before the letter is used as an index: R gives 17,
  // "resistor".
  if (first < 'A' || first > 'Z') return {};
  std::string type = kDeviceWords[first - 'A'];
  switch (first) {
    case 'D':
      // Zener is added to the table's word, giving "diode Zener", while LED replaces it.
      if (StartsWith(name, "DZ")) type += " Zener";
      if (StartsWith(name, "DL")) type = "LED";
      break;
    case 'M':
      if (!std::strcmp(name, "M") || !std::strcmp(name, "MH")) type = "N-MOSFET";
      if (StartsWith(name, "MP") || !std::strcmp(name, "MHP")) type = "P-MOSFET";
      break;
    case 'Q':
      if (!std::strcmp(name, "Q") || !std::strcmp(name, "QNPN")) type += " NPN";
      if (StartsWith(name, "QP")) type += " PNP";
      break;
    // X has no word in the table, so a name that matches none of these leaves the column empty.
    case 'X':
      if (StartsWith(name, "XOPAMP")) type = "OPAMP";
      if (StartsWith(name, "XNMOS")) type = "N-MOSFET";
      if (StartsWith(name, "XPMOS")) type = "P-MOSFET";
      if (!std::strcmp(name, "XMOSFET")) type = "MOSFET";
      break;
    default: break;
  }
  return type;
}

std::string BomParameterText(const PartRecord* part, int n) {
  if (!part || n < 0 || n > 2 || !part->paramLines[n]) return {};
  const char* text = part->paramLines[n];
  // Drops one semicolon at most: ";;a" comes out as ";a".
  if (*text == ';') ++text;
  return text;
}

BomWriteResult WriteBillOfMaterials(const std::string& path) {
  BomWriteResult result;
  qv::FileReplacement out(path);
  if (!out.open()) {
    result.outcome = BomWriteResult::kCannotOpen;
    result.reason = out.FailureText();
    return result;
  }
  BomWriter writer(out.stream());
  // WritePage leaves the head of the list as the current circuit, so the caller's is kept here and
  // put back after the visit.
  SubcktRecord* circuit = Doc().gCurrentCircuit;
  VisitAllPages([&](int page) {
    writer.WritePage(page);
    return writer.failed() ? kPageVisitStop : kPageVisitKeep;
  });
  Doc().gCurrentCircuit = circuit;
  writer.Print("\nNUMBER OF PARTS: %d\n", writer.partCount());
  result.partCount = writer.partCount();
  // A list that failed part way is no list: the old file stays.
  if (writer.failed()) {
    result.outcome = BomWriteResult::kWriteFailed;
    result.reason = qv::WriteFailureReason(writer.error());
  } else if (!out.Commit()) {
    result.outcome = BomWriteResult::kWriteFailed;
    result.reason = out.FailureText();
  }
  return result;
}

void ExportBillOfMaterials(void* owner) {
  const std::string path = ChooseTextFileToSave(
      owner, "Bill of Materials", std::string(Doc().gSchematicFolder) + Doc().gSchematicTitle + ".BOM.TXT");
  if (path.empty()) return;

  ShowWaitCursor(true);
  SetStatusText(1, "Writing BOM...", -1);
  BomWriteResult result = WriteBillOfMaterials(path);
  UpdateStatusBar();
  ShowWaitCursor(false);
  switch (result.outcome) {
    case BomWriteResult::kCannotOpen:
      ErrorBox(0, "%s", qv::WithWriteFailureReason("Cannot open BOM file " + path, result.reason).c_str());
      break;
    case BomWriteResult::kWriteFailed:
      ErrorBox(0, "%s", qv::WithWriteFailureReason("Cannot write to BOM file " + path, result.reason).c_str());
      break;
    // The file is written for a circuit without parts as well; only the message differs.
    case BomWriteResult::kWritten:
      if (result.partCount > 0)
        InfoBox("BOM (%d parts) saved to:\n\n%s", result.partCount, path.c_str());
      else
        InfoBox("Circuit has no parts");
      break;
  }
}
