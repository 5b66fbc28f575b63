/*
 * Empties the caption texts kept in the viewer state.
 */
#include "viewer/data/data_file_texts.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

void ResetDataFileTexts() { Data().gDataFileTexts = DataFileTexts(); }

}  // namespace qv::viewer
