#include "viewer/data/listing_info.h"

namespace qv::viewer {

ListingInfo gListingInfo;

void ResetListingInfo() { gListingInfo = ListingInfo(); }

}  // namespace qv::viewer
