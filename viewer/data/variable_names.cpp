/*
 * Classifies vector names by their prefixes and converts between a base name with a part code and
 * the full name of a complex part. Classification picks a rule table by analysis kind and takes
 * the first matching prefix, so the order inside the tables decides the result. Splitting and
 * building part names share kPartPrefixes, where a prefix's position is its code. Names that are
 * built or split are cut to kMaxVectorName.
 */
#include "viewer/data/variable_names.h"

#include <array>
#include <span>

#include "viewer/data/analysis_kind.h"
#include "viewer/data/text_utils.h"

namespace qv::viewer {
namespace {

struct PrefixRule {
  std::string_view prefix;
  int kind;
};

// The first rule whose prefix begins the name (any case) wins.
int FirstMatch(std::span<const PrefixRule> rules, std::string_view name) {
  for (const PrefixRule& r : rules) {
    if (StartsWithNoCase(name, r.prefix)) return r.kind;
  }
  // Zero stands for a name that no rule knows.
  return 0;
}

constexpr PrefixRule kTimeRules[] = {
    {"V", 1}, {"I", 2}, {"P", 3}, {"R", 4}, {"Z", 4}, {"C", 5}, {"D(", 9},
};
// A DC sweep has no digital columns.
constexpr std::span<const PrefixRule> kDcRules(kTimeRules, 6);

// Specific prefixes must stand before the bare "V", "I" and "Z", which catch whatever is left.
// "IR(R1)" gives 13 and "I(R1)" falls through to 11; with "I" moved up, both would give 11.
constexpr PrefixRule kAcRules[] = {
    {"VM(", 2},     {"VMFFT(", 2},  {"M[V", 2},
    {"VRFFT(", 3},  {"VR(", 3},     {"R[V", 3},
    {"VIFFT(", 4},  {"VI(", 4},     {"I[V", 4},
    {"VAFFT(", 5},  {"VPFFT(", 5},  {"VP(", 5},    {"IPFFT(", 5}, {"IP(", 5},  {"ZP(", 5},
    {"YP(", 5},     {"P[", 5},      {"PHASE[", 5},
    {"VDBFFT(", 6}, {"VDBMV(", 6},  {"VDBM(", 6},  {"VDB(", 6},   {"VDB", 6},  {"DBM[", 6},
    {"DB[", 6},
    {"VG(", 17},    {"VT(", 17},    {"VGFFT(", 17}, {"G[", 17},   {"T[", 17},
    {"V", 1},
    {"IDBFFT(", 16}, {"IDBM(", 16}, {"IDB(", 16},  {"IDB", 16},
    {"IMFFT(", 12}, {"IM(", 12},
    {"IR(", 13},    {"IRFFT(", 13},
    {"II(", 14},    {"IIFFT(", 14},
    {"IG(", 17},    {"IT(", 17},    {"IGFFT(", 17},
    {"M[I", 12},    {"R[I", 13},    {"I[I", 14},
    {"I", 11},
    {"ZDB(", 26},   {"ZDBFFT(", 26},
    {"ZM(", 22},    {"ZMFFT(", 22},
    {"ZR(", 23},    {"ZRFFT(", 23},
    {"ZI(", 24},    {"ZIFFT(", 24},
    {"ZG(", 27},    {"ZT(", 27},    {"ZGFFT(", 27},
    {"M[Z", 22},    {"R[Z", 23},    {"I[Z", 24},
    {"Z", 21},
    {"FG(", 18},
};

// The bracketed INOISE forms come before plain "INOISE", which would otherwise match them all and
// give 1.
constexpr PrefixRule kNoiseRules[] = {
    {"INOISE(M)", 1}, {"INOISE(R)", 3}, {"INOISE(I)", 4}, {"INOISE(P)", 5}, {"INOISE(DB)", 6},
    {"INOISE", 1},    {"VINOISE", 1},   {"V(INOISE", 1},  {"IINOISE", 2},   {"I(INOISE", 2},
    {"ONOISE", 1},    {"V(ONOISE", 1},
};

constexpr PrefixRule kDistortionRules[] = {
    {"HD2", 1}, {"HD3", 2}, {"DIM2", 3}, {"SIM2", 4}, {"DIM3", 5},
};

// "TIME" must come before "T", or a transient's X would be taken for a DC sweep. "TEMP" does reach
// "T" and counts as a sweep.
constexpr PrefixRule kXNameRules[] = {
    {"TIME", kAnalysisTransient}, {"FREQ", kAnalysisAc}, {"V", kAnalysisDcSweep},
    {"I", kAnalysisDcSweep},      {"R", kAnalysisDcSweep}, {"T", kAnalysisDcSweep},
};

// Indexed by part code, so reordering would change the meaning of codes that callers hold.
constexpr std::array<std::string_view, 10> kPartPrefixes = {"DB", "P", "M", "A", "R", "I", "G", "GV", "DBM", "DBMV"};

// Indexed by analysis kind, so the order must follow the kind values.
constexpr std::array<const char*, 9> kAnalysisNames = {"OTHER", "DC SWEEP", "TRANSIENT", "AC", "NOISE",
                                                        "DISTORTION", "PZ", "FOURIER", "DC OP"};

std::string Cut(std::string text) {
  if (text.size() > kMaxVectorName) text.resize(kMaxVectorName);
  return text;
}

}  // namespace

const char* AnalysisKindName(int kind) {
  return kind >= 0 && kind < static_cast<int>(kAnalysisNames.size()) ? kAnalysisNames[kind] : "";
}

std::string_view ComplexPartPrefix(int code) {
  return code >= 0 && code < static_cast<int>(kPartPrefixes.size()) ? kPartPrefixes[code] : std::string_view();
}

// Returns -1 for an analysis kind without a case here, as opposed to 0 for an empty or unmatched
// name.
int VariableQuantityKind(int analysisKind, std::string_view name) {
  if (name.empty()) return 0;
  switch (analysisKind) {
    case kAnalysisOther:
    case kAnalysisTransient: return FirstMatch(kTimeRules, name);
    case kAnalysisDcSweep: return FirstMatch(kDcRules, name);
    case kAnalysisAc:
    case kAnalysisFourier: return FirstMatch(kAcRules, name);
    case kAnalysisNoise: return FirstMatch(kNoiseRules, name);
    case kAnalysisDistortion: return FirstMatch(kDistortionRules, name);
    case kAnalysisPoleZero: return 0;
    default: return -1;
  }
}

// These are the decibel kinds of voltages, currents and impedances in kAcRules; INOISE(DB) shares
// the 6.
bool IsDecibelQuantity(int quantityKind) { return quantityKind == 6 || quantityKind == 16 || quantityKind == 26; }

int AnalysisTypeFromXName(std::string_view name) { return FirstMatch(kXNameRules, name); }

int AcPartIndex(std::string_view prefix) {
  for (std::size_t i = 0; i < kPartPrefixes.size(); ++i) {
    if (prefix == kPartPrefixes[i]) return static_cast<int>(i);
  }
  // "T" is accepted on reading only: it has no place in the list, so MakeAcPartName never writes
  // it.
  return prefix == "T" ? kPartGroupDelay : -1;
}

int AcPartOfBracketName(std::string_view name) {
  std::size_t open = name.find('[');
  // Requires 1 to 15 characters before the bracket, so "[V(1)]" is not a part name.
  if (open == std::string_view::npos || open < 1 || open > 15) return -1;
  return AcPartIndex(name.substr(0, open));
}

int QuantityPrefixLength(std::string_view name) {
  if (name.empty() || name.find('(') == std::string_view::npos) return 0;
  switch (name[0]) {
    case 'V': case 'v': case 'I': case 'i': case 'Z': case 'z': case 'Y': case 'y': case 'P': case 'p':
      return 1;
    default:
      return 0;
  }
}

// "DB[V(1)]" gives code 0 and base "V(1)"; "VDB(2)" gives code 0 and base "V(2)". A name with no
// known part is its own base, with the magnitude code.
int SplitAcPartName(std::string_view name, std::string* baseName) {
  // The bracket form is tried first because "P[V(2)]" also begins with a quantity letter and
  // contains a parenthesis; the second form would find the prefix "[V" and miss the phase.
  int code = AcPartOfBracketName(name);
  if (code >= 0) {
    std::size_t open = name.find('[');
    // Without a closing bracket the rest of the name is taken.
    std::size_t close = name.find(']', open + 1);
    *baseName = Cut(std::string(name.substr(open + 1, close == std::string_view::npos ? close : close - open - 1)));
    return code;
  }
  if (QuantityPrefixLength(name) == 1) {
    std::size_t paren = name.find('(', 1);
    if (paren != std::string_view::npos) {
      std::string_view prefix = name.substr(1, paren - 1);
      if (prefix.empty()) {
        *baseName = Cut(std::string(name));
        return kPartMagnitude;
      }
      // The comparison is case-sensitive, so "Vdb(2)" is not split.
      code = AcPartIndex(prefix);
      if (code >= 0) {
        *baseName = Cut(std::string(1, name[0]) + std::string(name.substr(paren)));
        return code;
      }
    }
  }
  *baseName = Cut(std::string(name));
  return kPartMagnitude;
}

// The reverse of SplitAcPartName: code 0 turns "V(2)" into "VDB(2)", and "S11", which has no
// parenthesis, into "DB[S11]". A code outside the table clears the name and returns 0.
int MakeAcPartName(std::string_view baseName, int code, std::string* name) {
  if (code < 0 || code > 9) {
    name->clear();
    return 0;
  }
  std::string_view prefix = kPartPrefixes[static_cast<std::size_t>(code)];
  if (QuantityPrefixLength(baseName) == 1) {
    *name = Cut(std::string(baseName.substr(0, 1)) + std::string(prefix) + std::string(baseName.substr(1)));
  } else {
    *name = Cut(std::string(prefix) + "[" + std::string(baseName) + "]");
  }
  return 1;
}

// Rewrites the name in place: "I(VA_R1)" becomes "IR1", while "I(VA_I1)" becomes "I1" without a
// second I. Other names are left alone and give 0.
int AmmeterCurrentName(std::string* name) {
  if (!StartsWithNoCase(*name, "I(VA_")) return 0;
  // The prefix test guarantees that an underscore is found.
  std::size_t start = name->find('_') + 1;
  std::size_t close = name->find(')', start);
  std::string inner = name->substr(start, close == std::string::npos ? std::string::npos : close - start);
  *name = (!inner.empty() && (inner[0] == 'I' || inner[0] == 'i')) ? inner : "I" + inner;
  return 1;
}

}  // namespace qv::viewer
