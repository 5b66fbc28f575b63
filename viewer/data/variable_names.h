// How the viewer names AC quantities and classifies vector names.
//
// A complex voltage V(OUT) has the parts VM(OUT), VP(OUT), VDB(OUT) ... (the
// SPICE form); any vector X has the bracket form DB[X], P[X] ... The
// quantity kind of a name decides its units and labels and which vectors a
// search by kind matches.
#pragma once

#include <string>
#include <string_view>

namespace qv::viewer {

enum ComplexPart : int {
  kPartDb = 0,
  kPartPhase = 1,       // unwrapped, degrees
  kPartMagnitude = 2,
  kPartAngle = 3,       // wrapped, degrees
  kPartReal = 4,
  kPartImaginary = 5,
  kPartGroupDelay = 6,  // also written "T"
  kPartGv = 7,
  kPartDbm = 8,
  kPartDbmv = 9,
  kPartIntegratedNoise = 10,  // only the noise aliases make it
};

// The prefix of a part code 0..9 ("DB", "P", ...); empty otherwise.
std::string_view ComplexPartPrefix(int code);

// The quantity kind of a vector name in an analysis kind; -1 for an unknown
// analysis kind, 0 for an empty name.
int VariableQuantityKind(int analysisKind, std::string_view name);
// Whether a quantity kind is a level in decibels (VDB, IDB, ZDB and the
// like).
bool IsDecibelQuantity(int quantityKind);

// The analysis kind of data whose X variable has this name.
int AnalysisTypeFromXName(std::string_view name);

// The part code of a prefix (exact case); "T" gives 6; else -1.
int AcPartIndex(std::string_view prefix);
// For PREFIX[...] with a 1..15 character known prefix, its code; else -1.
int AcPartOfBracketName(std::string_view name);
// 1 when the name begins with V, I, Z, Y or P (any case) and holds "(".
int QuantityPrefixLength(std::string_view name);
// The part code of an AC variable name and its base name (at most 63
// characters): VDB(OUT) -> 0, V(OUT); DB[V(OUT)] -> 0, V(OUT); OUT -> 2, OUT.
int SplitAcPartName(std::string_view name, std::string* baseName);
// The name of part code (0..9) of a base name; 0 for another code (name
// empty), else 1.
int MakeAcPartName(std::string_view baseName, int code, std::string* name);
// I(VA_IB1) -> IB1, I(VA_R5) -> IR5; 1 when the name was changed.
int AmmeterCurrentName(std::string* name);

// Names are held in 64-character fields.
constexpr std::size_t kMaxVectorName = 63;

}  // namespace qv::viewer
