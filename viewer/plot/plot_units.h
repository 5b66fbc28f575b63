// Units of plotted quantities and the scale an axis shows its ticks in.
//
// The plot set-up puts the unit of a plot's first trace on its Y axis and
// the unit of the X variable on the bottom axis; the automatic unit scale
// divides tick values by a power of a thousand and names it with a letter
// ("m", "K") or a scientific text ("x1E3").
#pragma once

#include <string>

#include "viewer/plot/plot_records.h"

namespace qv::viewer {

// The unit of a variable from its name (at most 15 characters; empty when
// none is known).
std::string UnitFromVariableName(const std::string& name);

// Sets the factor and scale text of an automatic or scientific unit mode
// from the limits; User and None leave both as they are.
void AxisUnitScale(int unitMode, double low, double high, double* factor, std::string* scaleText);
// The same on an axis record, from its own mode and limits.
void AxisUnitScale(AxisRecord* axis);
// Every shown plot's left Y axis and the bottom X axis.
void UpdateAxisUnitScales();

}  // namespace qv::viewer
