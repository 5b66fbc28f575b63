#include "schematic/model/label_assignment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "schematic/drawing/drawing_context.h"
#include "schematic/model/orientation.h"
#include "schematic/model/part_records.h"
#include "schematic/model/schematic_state.h"
#include "tests/schematic/object_fixture.h"

namespace {

class LabelAssignmentTest : public ObjectFixture {
 protected:
  // What one pass leaves behind: the label of every wire and pin, the map
  // lines, the boxes shown and the counters.
  std::string Outcome(LabelSearch search) {
    Doc().gLabelsReported = 0;
    Doc().gBadLabelCount = 0;
    messages_->Clear();
    OpenMemoryMap();
    AssignAllLabels(search);
    std::string out = MapText();
    for (WireRecord* w = Doc().gWireListHead; w; w = w->next) out += std::string("W ") + (w->label ? w->label->name : "-") + "\n";
    for (PartRecord* p = Doc().gPartListHead; p; p = p->next)
      for (int n = 0; n < p->symbol->pinCount; ++n)
        out += std::string("P ") + (p->pinNodes[n].label ? p->pinNodes[n].label->name : "-") + "\n";
    for (const auto& box : messages_->Shown()) out += "BOX " + box.text + "\n";
    out += "BAD " + std::to_string(Doc().gBadLabelCount) + "\n";
    return out;
  }
};

// Crowded random pages, coordinates on a fine grid so that equal distances,
// shared targets and conflicts are common: the grid search must choose
// exactly as the walk over every target does.
TEST_F(LabelAssignmentTest, NearbySearchMatchesTheFullWalkOnRandomPages) {
  SymbolRecord* tall = MakePinSymbol("T", kSymbolPart, {{1, 0, -16, -8}, {3, 0, 16, 8}, {2, -16, 0, -8}});
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    auto coordinate = [&](int span) { return static_cast<int>(random() % span) * 4 - 40; };
    FreeWireList();
    FreeNodeLabelList();
    FreePartList();
    Doc().gSymbolScale = seed % 3 == 0 ? 2 : 1;
    int span = seed % 2 ? 100 : 400;  // dense and sparse pages
    for (int i = 0; i < 60; ++i) {
      int x = coordinate(span);
      int y = coordinate(span);
      int length = static_cast<int>(random() % 40) * 4 + (i % 7 == 0 ? 4000 : 0);  // some span many cells
      if (random() % 2)
        AddWire(x, y, x + length, y);
      else
        AddWire(x, y, x, y + length);
    }
    for (int i = 0; i < 40; ++i) {
      char reference[8];
      std::snprintf(reference, sizeof reference, "R%d", i);
      PartRecord* p = AddPart(i % 3 ? resistor_ : tall, reference, coordinate(span), coordinate(span));
      if (random() % 2) p->orientOps[p->orientCount++] = kOrientRotate;
      if (random() % 2) p->orientOps[p->orientCount++] = kOrientMirror;
    }
    for (int i = 0; i < 80; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "L%d", i);
      // Every fourth page has no label wide enough to search every target,
      // so that only the cells the labels search are filled.
      int width = i % 11 == 0 && seed % 4 != 0 ? 3000 : static_cast<int>(random() % 12) * 4;
      NodeLabelRecord* l = AddLabel(name, coordinate(span), coordinate(span), width);
      l->disabled = i % 13 == 0;
    }
    std::string full = Outcome(LabelSearch::kEveryTarget);
    std::string nearby = Outcome(LabelSearch::kNearby);
    ASSERT_EQ(nearby, full) << "seed " << seed;
  }
  Doc().gSymbolScale = 1;
}

// A large page: twenty thousand parts, ten thousand wires, five thousand
// labels. Every save and read assigns the labels again.
TEST_F(LabelAssignmentTest, LargePageIsAssignedQuickly) {
  std::vector<PartRecord*> parts;
  for (int row = 0; row < 100; ++row)
    for (int column = 0; column < 200; ++column) {
      char reference[12];
      std::snprintf(reference, sizeof reference, "R%d", row * 200 + column);
      parts.push_back(AddResistor(reference, column * 96, row * 64));
      if (column % 2 == 0) AddWire(column * 96 + 16, row * 64, column * 96 + 80, row * 64);
    }
  std::vector<NodeLabelRecord*> labels;
  for (int i = 0; i < 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%d", i);
    int row = i / 50;
    int column = (i % 50) * 4;
    // Alternately on a wire and beside a free pin.
    if (i % 2 == 0)
      labels.push_back(AddLabel(name, column * 96 + 32, row * 64));
    else
      labels.push_back(AddLabel(name, (column + 1) * 96 + 16 + 4, row * 64 + 8));
  }
  auto start = std::chrono::steady_clock::now();
  AssignAllLabels();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(Doc().gWireLabelConflicts, 0);
  EXPECT_TRUE(messages_->Shown().empty()) << messages_->Shown().front().text;
  // Spot checks: the first wire, and the right pin of the part after the
  // fifth column's wire.
  EXPECT_EQ(Doc().gWireListHead->label, labels[0]);
  EXPECT_EQ(parts[5]->pinNodes[1].label, labels[1]);
}

}  // namespace
