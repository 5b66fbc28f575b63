// Smith, polar and pole-zero charts: complex traces turned into real and
// imaginary part vectors (reflection coefficients on the Smith chart) and
// drawn on one square plot whose grid the trace drawing provides.
#pragma once

#include <complex>

namespace qv::viewer {

// What a reflection coefficient reads as on a Smith chart: the impedance
// normalised to 1 and the standing wave ratio (infinite on the unit circle).
struct SmithReading {
  double resistance = 0.0;
  double reactance = 0.0;
  double vswr = 0.0;
};
SmithReading SmithValues(double gammaReal, double gammaImaginary);
// The reflection coefficient of an impedance normalised to 1.
std::complex<double> ReflectionOfImpedance(std::complex<double> z);

// The grid step of a polar chart whose data reaches out to largest (in
// either direction on either axis); 0 when the axis scaling must choose.
double PolarTickStep(double largest);

// Turns the traces from firstTrace on into chart traces: Y the imaginary
// part vector "I[name]", X the real part vector "R[name]" (chart data), the
// third vector the frequency. The Smith form turns impedances (names
// beginning with Z) into reflection coefficients first. Only complex
// vectors are taken; converted traces move to the front from firstTrace on
// and the trace count ends after them. How many were converted.
int ConvertTracesToPolar(int firstTrace);
int ConvertTracesToSmith(int firstTrace);

// Lay the converted traces out on the square chart and show it; 1 when drawn.
int PolarPlot();
int SmithPlot();

// Plot menu commands: clear the plots, let the user choose AC variables and
// show them on the chart.
void SmithChartCommand();
void PolarChartCommand();

// The Smith chart an #AUTOPLOT SMITHCHART set-up asks for, from the traces
// from firstTrace on: 1 when it is shown.
int AutoplotSmithChart(int firstTrace);
// The traces of the poles and zeros of pole-zero data; how many were made.
int PlotPolesZeros();

}  // namespace qv::viewer
