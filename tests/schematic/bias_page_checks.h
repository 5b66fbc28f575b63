// Where the bias values of tests/data/schematic/print/bias_gate.sch stand
// once a paint drew them: each at its own net (a wire or pin of its own net
// is the nearest to it, within a line of text) or beside its own part (its
// body or pins within a line), and clear of the other nets' names (a
// character of room along them, so that no value reads as another net's,
// as "VEE 15V" did). The headless drawing test and the print test check the
// same.
#pragma once

#include <string>
#include <vector>

// A text as a paint drew it, in device units.
struct ShownText {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Where the nets and parts of the page run on the device: asked while the
// paint's mapping stands (during it, or after a paint that leaves it).
struct PageRun {
  std::string net;   // the node's name; "" for a part's body
  std::string part;  // the pin's or body's part; "" for a wire
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
std::vector<PageRun> PageRunsOnDevice();

// What is wrong with the places of the page's values, one line each.
std::vector<std::string> BiasValuePlaceFaults(const std::vector<ShownText>& texts, const std::vector<PageRun>& runs);
