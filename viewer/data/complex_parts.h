// Real "part" vectors of a complex vector: decibels, phase (unwrapped or
// not), magnitude, real and imaginary parts, group delay, dBm, dBmV and
// integrated noise (the ComplexPart codes of variable_names.h).
#pragma once

namespace qv::viewer {

struct DataVector;

// A new real vector holding the part of complexVector, in dataClass under
// analysisKind. loadName names the vector when its values must first be
// read from its data file. resultName (null or empty: the part's standard
// name, VDB(OUT) for V(OUT)) and xVector (null: the source's) are optional.
// Null for a negative part code or when nothing could be read.
DataVector* MakeComplexPartVector(DataVector* complexVector, const char* loadName, int part, int dataClass,
                                  int analysisKind, const char* resultName, DataVector* xVector);
// The same under analysis kind AC with the standard name and X vector.
DataVector* MakeAcPartVector(DataVector* complexVector, const char* loadName, int part, int dataClass);
// MakeAcPartVector into class 0.
DataVector* MakeAcPartVectorClass0(DataVector* complexVector, const char* loadName, int part);

}  // namespace qv::viewer
