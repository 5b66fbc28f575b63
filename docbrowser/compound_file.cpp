/*
 * Reads a compound file just far enough to look up a stream by name. The header gives the sector
 * size and the places of the allocation table and directory; the table then links one directory
 * sector to the next. Chains are checked for repeats and bad ids, so a damaged file ends in false
 * and not in an endless loop.
 */
#include "docbrowser/compound_file.h"

#include <cstdint>
#include <fstream>
#include <set>
#include <vector>

#include "common/byte_codec.h"

namespace qv::docbrowser {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kDirEntrySize = 128;
// A directory larger than this is not a document the browser can read.
constexpr std::size_t kMaxDirSectors = 4096;

class CompoundReader {
 public:
  explicit CompoundReader(const std::string& path) : in_(path, std::ios::binary) {}

  bool ReadHeader() {
    in_.seekg(0, std::ios::end);
    const std::streamoff fileSize = in_.tellg();
    // tellg gives -1 for a file that did not open, which fails this test too.
    if (fileSize < static_cast<std::streamoff>(kHeaderSize)) return false;
    std::vector<std::uint8_t> h(kHeaderSize);
    if (!ReadAt(0, h.data(), h.size())) return false;
    static const std::uint8_t kSig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (!std::equal(kSig, kSig + 8, h.begin())) return false;
    ByteReader r(h);
    int shift = r.I16At(0x1E);
    if (shift != 9 && shift != 12) return false;
    // A shift of 9 gives 512-byte sectors, 12 gives 4096.
    sectorSize_ = std::size_t{1} << shift;
    // The FAT needs one entry per sector the file holds, so no more FAT
    // sectors than those are read: a damaged header may list one sector
    // any number of times.
    const std::uint64_t fileSectors = static_cast<std::uint64_t>(fileSize) / sectorSize_;
    const std::size_t entriesPerSector = sectorSize_ / 4;
    // Rounds up: a file of 1,000,000 bytes has 1953 whole sectors of 512, and at 128 entries per
    // sector it needs 16 table sectors.
    const std::uint64_t neededFatSectors = (fileSectors + entriesPerSector - 1) / entriesPerSector;
    r.Seek(0x2C);
    std::uint32_t fatSectors = r.U32();
    firstDirSector_ = r.U32();
    r.Seek(0x44);
    std::uint32_t difatStart = r.U32();
    std::uint32_t difatCount = r.U32();
    std::vector<std::uint32_t> fatSectorIds;
    // The header itself holds the first 109 table sector ids; unused places carry values above the
    // regular range and are skipped.
    for (int i = 0; i < 109; ++i) {
      std::uint32_t id = r.U32();
      if (id <= kMaxRegularSector) fatSectorIds.push_back(id);
    }
    // Further FAT sector ids in the DIFAT chain.
    std::set<std::uint32_t> seen;
    std::vector<std::uint8_t> sector(sectorSize_);
    for (std::uint32_t n = 0, id = difatStart;
         n < difatCount && id <= kMaxRegularSector && fatSectorIds.size() < neededFatSectors; ++n) {
      // An id met twice means the chain runs in a circle.
      if (!seen.insert(id).second || !ReadSector(id, sector)) return false;
      ByteReader d(sector);
      // The last entry of the sector is the link to the next one, so a 512-byte sector yields 127
      // ids.
      for (std::size_t i = 0; i + 1 < sectorSize_ / 4; ++i) {
        std::uint32_t fid = d.U32();
        if (fid <= kMaxRegularSector) fatSectorIds.push_back(fid);
      }
      id = d.U32();
    }
    // A count of zero in the header is not used as a limit.
    if (fatSectorIds.size() > fatSectors && fatSectors != 0) fatSectorIds.resize(fatSectors);
    if (fatSectorIds.size() > neededFatSectors) fatSectorIds.resize(neededFatSectors);
    for (std::uint32_t id : fatSectorIds) {
      if (!ReadSector(id, sector)) return false;
      ByteReader f(sector);
      // The table is indexed by sector id, so its sectors must be appended in the order listed.
      for (std::size_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(f.U32());
    }
    return r.ok();
  }

  // Needs a successful ReadHeader first, for the sector size, the table and the first directory
  // sector.
  bool FindStream(const std::u16string& name) {
    std::set<std::uint32_t> seen;
    std::vector<std::uint8_t> sector(sectorSize_);
    for (std::uint32_t id = firstDirSector_; id != kEndOfChain;) {
      if (id > kMaxRegularSector || !seen.insert(id).second || seen.size() > kMaxDirSectors) return false;
      if (!ReadSector(id, sector)) return false;
      for (std::size_t off = 0; off + kDirEntrySize <= sectorSize_; off += kDirEntrySize) {
        ByteReader e(sector.data() + off, kDirEntrySize);
        std::uint16_t nameBytes = static_cast<std::uint16_t>(e.I16At(0x40));
        std::uint8_t type = sector[off + 0x42];
        if (type != 2 || nameBytes < 2 || nameBytes > 64) continue;  // 2: stream
        std::u16string entryName;
        // The stored length is in bytes and includes the closing zero. The 19 characters of the
        // summary stream's name are stored as 40 bytes, and the loop takes 19 of the 20 units.
        for (std::size_t i = 0; i + 1 < nameBytes / 2u; ++i) {
          entryName += static_cast<char16_t>(sector[off + 2 * i] | (sector[off + 2 * i + 1] << 8));
        }
        if (entryName == name) return true;
      }
      if (id >= fat_.size()) return false;
      id = fat_[id];
    }
    return false;
  }

 private:
  bool ReadAt(std::uint64_t pos, std::uint8_t* out, std::size_t n) {
    // A read past the end leaves the stream in a failed state in which later reads would fail too.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(pos));
    in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in_.gcount() == static_cast<std::streamsize>(n);
  }
  bool ReadSector(std::uint32_t id, std::vector<std::uint8_t>& out) {
    // Sector 0 follows the header, which takes up one whole sector. The id is widened first so
    // that a large one does not wrap.
    return ReadAt((static_cast<std::uint64_t>(id) + 1) * sectorSize_, out.data(), sectorSize_);
  }

  std::ifstream in_;
  std::size_t sectorSize_ = 512;
  std::uint32_t firstDirSector_ = kEndOfChain;
  std::vector<std::uint32_t> fat_;
};

}  // namespace

bool CompoundFileHasStream(const std::string& path, const std::u16string& name) {
  CompoundReader reader(path);
  return reader.ReadHeader() && reader.FindStream(name);
}

bool HasSummaryInformation(const std::string& path) {
  return CompoundFileHasStream(path, u"\u0005SummaryInformation");
}

}  // namespace qv::docbrowser
