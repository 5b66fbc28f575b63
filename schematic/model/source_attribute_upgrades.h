// Independent source parts read from older files keep their options in older
// layouts of the part's attribute array; these bring them to the current one.
#pragma once

struct PartRecord;

// Files whose transient-function entries start at an index from 10 to 19
// (the first word of entry 8): the array grows by ten empty entries so that
// the function entries start at 20, with entries 8 and 9 pointing at them.
void ConvertSourceAttributeLayout(PartRecord* part);

// Files of version 8.44 and older kept each piecewise linear point as two
// number entries; the current layout wants one "time,value" text per point,
// in the entries that follow the point count.
void ConvertOldPwlPoints(PartRecord* part);
