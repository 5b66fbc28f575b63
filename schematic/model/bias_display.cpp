/*
 * Loads the operating-point values a simulation leaves beside its netlist into the document's node
 * and device arrays, and frees or deletes them again. ReadBiasFile finds the file and passes its
 * bytes to ReadBiasBytes, which fills both arrays or leaves both empty. Reading does not touch the
 * prepared flags, the mode or the data count; freeing resets them together with the arrays and
 * labels.
 */
#include "schematic/model/bias_display.h"

#include <cstdio>
#include <string>

#include <cstring>

#include "common/byte_codec.h"
#include "common/find_file.h"
#include "schematic/model/file_paths.h"
#include "schematic/model/message_boxes.h"
#include "schematic/model/schematic_state.h"
#include "schematic/model/text_utils.h"

void ClearBiasState(SchematicDocument& doc) {
  doc.gBiasDisplay.voltagesPrepared = 0;
  doc.gBiasDisplay.currentsPrepared = 0;
  doc.gBiasDisplay.dataCount = 0;
  doc.gBiasDisplay.preparedMode = -1;
}

void FreeBiasData(SchematicDocument& doc) {
  // Swapping with an empty temporary gives the memory back, which clear() would not do.
  std::vector<BiasNodeValue>().swap(doc.gBiasNodeValues);
  std::vector<BiasDeviceValue>().swap(doc.gBiasDeviceValues);
  std::vector<BiasLabel>().swap(doc.gBiasLabels);
  ClearBiasState(doc);
}
void FreeBiasData() { FreeBiasData(Doc()); }

void ResetBiasDisplay() {
  FreeBiasData();
  Doc().gBiasDisplay.noticeArmed = 1;
}

namespace {

constexpr std::size_t kNameWidth = 64;
constexpr std::size_t kHeaderSize = 136;

// One record: the name up to its trailing blanks and the value; false for
// a short record or an empty name.
bool ReadBiasRecord(qv::ByteReader& in, char (&name)[kNameWidth], float* value) {
  // One byte more than the stored field, so a name that fills all 64 bytes is still terminated.
  char field[kNameWidth + 1] = {};
  if (!in.Bytes(field, kNameWidth)) return false;
  TrimFixedField(field, static_cast<int>(kNameWidth));
  if (field[0] == '\0') return false;
  std::memcpy(name, field, kNameWidth - 1);
  name[kNameWidth - 1] = '\0';
  *value = in.F32();
  return in.ok();
}

}  // namespace

int ReadBiasBytes(const std::vector<std::uint8_t>& bytes) {
  qv::ByteReader in(bytes);
  // The three words lie at 116, 120 and 124; the header's last 8 bytes, 128 to 135, are skipped.
  in.Seek(116);
  const std::int32_t width = in.I32();
  const std::int32_t nodes = in.I32();
  const std::int32_t devices = in.I32();
  in.Seek(kHeaderSize);
  // The counts come from the file: they are added where no pair of them
  // can overflow.
  const std::int64_t records = std::int64_t{nodes} + std::int64_t{devices};
  // The size test protects the subtraction in the next statement, which is unsigned and would wrap
  // for a file shorter than the header. With 3 nodes and 2 devices, 5 records of 68 bytes need 340
  // bytes after the header's 136.
  const bool header = in.ok() && bytes.size() >= kHeaderSize && width == static_cast<std::int32_t>(kNameWidth) &&
                      nodes >= 0 && devices >= 0 && records > 0;
  // A count the file cannot hold is a damaged file, not a reason to grow.
  const bool fits = header && static_cast<std::uint64_t>(records) * (kNameWidth + 4) <= bytes.size() - kHeaderSize;
  bool ok = fits;
  if (ok) {
    auto& nodeValues = Doc().gBiasNodeValues;
    auto& deviceValues = Doc().gBiasDeviceValues;
    nodeValues.resize(nodes);
    deviceValues.resize(devices);
    for (int i = 0; ok && i < nodes; ++i) ok = ReadBiasRecord(in, nodeValues[i].name, &nodeValues[i].voltage);
    // Three records in a row named Q1 get the run indexes 0, 1 and 2; a name that returns after
    // another device starts at 0 again.
    for (int i = 0; ok && i < devices; ++i) {
      BiasDeviceValue& d = deviceValues[i];
      ok = ReadBiasRecord(in, d.name, &d.current);
      // Records of one device follow each other, one per terminal.
      d.runIndex = i > 0 && std::strcmp(d.name, deviceValues[i - 1].name) == 0 ? deviceValues[i - 1].runIndex + 1 : 0;
    }
  }
  if (!ok) {
    std::vector<BiasNodeValue>().swap(Doc().gBiasNodeValues);
    std::vector<BiasDeviceValue>().swap(Doc().gBiasDeviceValues);
    return 0;
  }
  return 1;
}

int ReadBiasFile() {
  const std::string netlist = Doc().gNetlistPath;
  if (netlist.empty()) return 0;
  std::string path = qv::ReplaceExtension(netlist, "OPB");
  std::vector<std::uint8_t> bytes;
  if (!qv::ReadWholeFile(path, &bytes)) {
    const std::string other = qv::FindSiblingNoCase(netlist, "OPB");
    if (other.empty() || !qv::ReadWholeFile(other, &bytes)) return 0;
    // The error box below must name the file that was really read.
    path = other;
  }
  if (ReadBiasBytes(bytes)) return 1;
  ErrorBox(0, "Error reading bias data file %s", path.c_str());
  return 0;
}

bool BiasNoticePending() { return Doc().gBiasDisplay.noticePending != 0; }

void ReportBiasNotice() {
  if (!Doc().gBiasDisplay.noticePending) return;
  // Cleared before the box opens, so a paint that runs while it is up does not find the notice
  // still pending.
  Doc().gBiasDisplay.noticePending = 0;
  InfoBox("Circuit OP bias data not available\nRun .OP, .TRAN or .AC simulation first");
}

void DeleteBiasFile(const std::string& netlistPath) {
  if (netlistPath.empty()) return;
  // The engine may have written the name in lower case.
  std::string exact = qv::ReplaceExtension(netlistPath, "OPB");
  std::remove(exact.c_str());
  std::string other = qv::FindSiblingNoCase(netlistPath, "OPB");
  if (!other.empty()) std::remove(other.c_str());
}
