// The suite's independent source functions in ngspice's words.
//
// The source dialogs write statements such as
//   V1 IN 0 0 AC 1 PWL TD=1m TS=2 \n+ 0,0 \n+ 1m,5
//   I2 A B NOISE WHITE 1e-20 0 1MEG SIN 0 1m 1k
//   V3 X 0 FILE "wave.txt"
// of which ngspice reads only some. The waveforms (t the time):
// - PULSE, SIN, EXP, SFFM: as in ngspice, parameters in the same order.
// - AM (amplitude SA, carrier FC, modulation FM, offset OC, delay TD):
//   SA * (OC + sin(2 pi FM (t-TD))) * sin(2 pi FC (t-TD)) from TD on, 0 before;
//   ngspice's AM with its parameters reordered.
// - SFAM (offset VO, amplitude VA, carrier FC, modulation index MDI, signal FS):
//   VO + VA * (1 + MDI sin(2 pi FS t)) * sin(2 pi FC t); ngspice's AM, with a
//   second source in series (voltage) or in parallel (current) for VO.
// - PWL (delay TD, time scale TS, period TPER, offset VOFF, value scale VS;
//   points t,v): the points at TD + t*TS with the values VOFF + v*VS; with a
//   period, the points (from time 0 on) repeat every TPER seconds from TD on.
// - FILE "name": the points of a data file, one time and one value a line
//   (blanks, tabs or a comma between them; lines that do not start with a
//   number are skipped), as a PWL.
// - RANDOM (minimum, maximum, interval, seed): a new value drawn uniformly
//   between minimum and maximum every interval; ngspice's TRRANDOM. The seed
//   is the run's (ngspice has one generator).
// - NOISE of a current source, a transient noise current through ngspice's
//   TRNOISE, spectral densities in A^2/Hz up to the high frequency limit
//   (default: half the rate of the transient's step): WHITE (density),
//   THERMAL (4kT/R at T in degrees Celsius, 27 by default), SHOT (2qI), PINK
//   (K/f^alpha, plus a white density) and FLICKER (K I^Af / f^Ef). A low
//   frequency limit or a 1/f cut-off can only be met when it lies below
//   1/(stop time), where no run sees it.
// Where ngspice has no equivalent, the statement is refused with the reason.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct SourceContext {
  double tranStep = 0;  // the deck's transient step and stop time; 0 when it has none
  double tranStop = 0;
  std::string folder;  // relative data file names start here
};

struct SourceTranslation {
  bool changed = false;            // false: the statement goes to ngspice as it stands
  std::vector<std::string> lines;  // the statement for ngspice (several lines: more than one element)
  std::string error;               // why ngspice cannot run it; "" when it can
  std::string seed;                // the seed a RANDOM function names
};

// statement: the source's text, continuation lines joined without their '+'.
SourceTranslation TranslateSourceStatement(std::string_view statement, const SourceContext& context);

}  // namespace qv
