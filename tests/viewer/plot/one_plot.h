// One plot filling a screen device of the given size, over the world
// 0..1 (X, steps of 0.2) and yLow..yHigh (Y, steps of 0.5): the page the
// trace drawing tests and benchmark draw on. Returns SetAxisScaling's code.
#pragma once

namespace qvtest {

int SetUpOnePlot(int deviceWidth, int deviceHeight, double yLow, double yHigh);

}  // namespace qvtest
