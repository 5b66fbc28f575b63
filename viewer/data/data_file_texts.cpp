#include "viewer/data/data_file_texts.h"

namespace qv::viewer {

DataFileTexts gDataFileTexts;

void ResetDataFileTexts() { gDataFileTexts = DataFileTexts(); }

}  // namespace qv::viewer
