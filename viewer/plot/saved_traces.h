// Setting the trace list aside while a transform view shows traces of its
// own, and making traces from vectors.
#pragma once

namespace qv::viewer {

struct DataVector;

// Moves the trace list aside and leaves an empty one.
void SaveTraceList();
// Clears all plots and puts the saved list back (nothing saved: the plots
// are only cleared).
void RestoreTraceList();
// Frees a list that was set aside and will not come back.
void ReleaseSavedTraceList();
bool TraceListSaved();
// One trace per non-null vector: its Y vector, the vector's own X vector,
// its name as label. The trace count becomes the number made; 1 on success.
int MakeTracesFromVectors(DataVector* const* vectors, int count);

}  // namespace qv::viewer
