// What a data file reader gives back: its count, the texts the file carries
// for the plot captions, and the messages shown while it read. The vectors
// themselves go into the data store as they are read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "viewer/data/data_file_texts.h"
#include "viewer/data/listing_info.h"

namespace qv::viewer {

struct DataRead {
  // The reader's own result: the vectors it added (a PROBE file: its X
  // vectors; a complex text file: its complex vectors), 1 or 0 for a
  // listing.
  int code = 0;
  // Header texts for the listing information (raw and CSDF files read with
  // their texts).
  ListingHeaderTexts header;
  // The four caption texts (text tables, Touchstone and complex text files
  // read with their texts), when the file gave data.
  std::optional<DataFileTexts> texts;
  // The texts of the message boxes shown while reading, in order.
  std::vector<std::string> messages;
};

}  // namespace qv::viewer
