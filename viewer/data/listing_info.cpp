/*
 * Resets the shared listing information and overlays data file header texts on a record the caller
 * passes.
 */
#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

// Assigning a fresh record also empties runDistortions and clears the counts and flags.
void ResetListingInfo() { Data().gListingInfo = ListingInfo(); }

void ApplyListingHeaderTexts(const ListingHeaderTexts& header, ListingInfo* info) {
  if (header.title) info->title = *header.title;
  if (header.subtitle) info->subtitle = *header.subtitle;
  if (header.versionText) info->versionText = *header.versionText;
  if (header.dateText) info->dateText = *header.dateText;
  if (header.timeText) info->timeText = *header.timeText;
  if (header.temperatureLabel) info->temperatureLabel = *header.temperatureLabel;
}

}  // namespace qv::viewer
