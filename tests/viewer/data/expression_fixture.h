// The store fixture with helpers to add vectors and read them back, for
// tests that evaluate expressions, derive part vectors or compute spectra.
#pragma once

#include <string>
#include <vector>

#include "tests/viewer/data/viewer_store_fixture.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"

namespace qv::viewer::testing {

class StoreTest : public qvtest::ViewerStoreTest {
 protected:
  // The boxes shown, as a pointer-like handle (boxes_->Shown()).
  struct Boxes {
    StoreTest* test;
    ScriptedMessageUi* operator->() { return &test->boxes(); }
  };

  void SetUp() override {
    ViewerStoreTest::SetUp();
    SetExpressionContext(kSimulationDataClass, kAnalysisTransient, 0);
  }

  DataVector* AddReal(const std::string& name, const std::vector<double>& values, DataVector* x = nullptr,
                      int kind = kAnalysisTransient, int dataClass = kSimulationDataClass) {
    return AddDataVector(values.data(), static_cast<int>(values.size()), name.c_str(), dataClass, kind, 0, 0, x, -1,
                         -1);
  }
  // pairs: re0, im0, re1, im1 ...
  DataVector* AddComplex(const std::string& name, const std::vector<double>& pairs, DataVector* x,
                         int kind = kAnalysisAc) {
    return AddDataVector(pairs.data(), static_cast<int>(pairs.size() / 2), name.c_str(), kSimulationDataClass, kind,
                         0, 1, x, -1, -1);
  }
  static std::vector<double> Values(DataVector* v) {
    std::vector<double> out;
    if (v) ReadDataVector(v, &out);
    return out;
  }

  Boxes boxes_{this};
};

}  // namespace qv::viewer::testing
