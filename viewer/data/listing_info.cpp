#include "viewer/data/listing_info.h"
#include "viewer/data/viewer_data_state.h"

namespace qv::viewer {

void ResetListingInfo() { Data().gListingInfo = ListingInfo(); }

}  // namespace qv::viewer
