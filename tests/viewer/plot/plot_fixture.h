// Fresh viewer state for every test with the plot defaults of start-up, a
// data store with the viewer's classes open, and a recording target the
// plots are rendered onto.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box.h"
#include "common/recording_target.h"
#include "viewer/data/data_store.h"
#include "viewer/data/expr_scanner.h"
#include "viewer/data/status_message.h"
#include "viewer/plot/plot_draw.h"
#include "viewer/plot/plot_records.h"
#include "viewer/plot/plot_render.h"
#include "viewer/plot/plot_state.h"
#include "viewer/plot/trace_list.h"

namespace qv::viewer::testing {

class PlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataClassCount(kViewerDataClasses);
    for (int c : {1, 0, 2, 3}) ASSERT_EQ(OpenDataClassScratch(c, 0), 1);
    ASSERT_EQ(InitPlotDefaults(), 1);
    // Progress texts are kept but no window is shown.
    previousStatusUi_ = SetStatusMessageUi(nullptr);
  }
  void TearDown() override { SetStatusMessageUi(previousStatusUi_); }

  DataVector* AddReal(const std::string& name, const std::vector<double>& values, DataVector* x = nullptr,
                      int kind = kAnalysisTransient) {
    return AddDataVector(values.data(), static_cast<int>(values.size()), name.c_str(), kSimulationDataClass, kind, 0,
                         0, x, -1, -1);
  }
  DataVector* AddComplex(const std::string& name, const std::vector<double>& pairs, DataVector* x,
                         int kind = kAnalysisAc) {
    return AddDataVector(pairs.data(), static_cast<int>(pairs.size() / 2), name.c_str(), kSimulationDataClass, kind,
                         0, 1, x, -1, -1);
  }
  static std::vector<double> Ramp(int n, double step = 1.0, double start = 0.0) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = start + i * step;
    return v;
  }
  // Loads one request per name into the given plot.
  int Load(const std::vector<std::string>& names, int plot = 0, int run = 0) {
    std::vector<PlotVariableRequest> requests(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      InitPlotVariableRequest(&requests[i]);
      std::snprintf(requests[i].variableName, sizeof requests[i].variableName, "%s", names[i].c_str());
      requests[i].plotIndex = plot;
      requests[i].run = run;
    }
    int n = LoadPlotVariables(requests.data(), static_cast<int>(requests.size()), kSimulationDataClass);
    for (auto& r : requests) FreePlotVariableRequest(&r);
    return n;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (int i = 0; i < Plots().gTraceCount; ++i) out.push_back(Plots().gTraces[i]->label);
    return out;
  }
  // Points of every polyline line of a recording.
  static std::size_t PolylinePoints(const std::string& line) {
    std::size_t numbers = 0;
    bool inNumber = false;
    for (char c : line.substr(9)) {
      bool digit = (c >= '0' && c <= '9') || c == '-';
      if (digit && !inNumber) ++numbers;
      inNumber = digit;
    }
    return numbers / 2;
  }

  ScopedViewerState state_;
  ScopedScriptedMessages boxes_;
  StatusMessageUi* previousStatusUi_ = nullptr;
};

}  // namespace qv::viewer::testing
