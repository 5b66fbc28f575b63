// SPICE numbers with scale suffixes, as the user types them into fields and
// as symbol and model texts carry them ("4.7k", "10MEG", "2mil", "50%").
//
// One parser serves the schematic editor and the waveform viewer. It reads in
// the C locale whatever the user's locale is, so "1.5" never becomes 1 under
// a comma-decimal locale.
#pragma once

namespace qv {

// The number that stands for "unset" in fields and data; written and read as "*".
constexpr double kUndefinedValue = 9.99e299;

// Reads the SPICE number at the start of text and returns the count of
// characters used (number and scale suffix), or -1 when the text holds no
// number (*out is then 0). The text is changed in place: its leading blanks
// are removed and it is upper-cased. "*" gives kUndefinedValue and 1.
// The number is the longest leading run of "0123456789+-.E", shortened until
// it ends in a digit or a point; a run in which no digit converts ("E5", ".")
// is no number, and so is one beyond the range of a double ("1E400", also
// once scaled: "1E308T"). With useSuffix a non-zero value is scaled by the character
// after the run: T G MEG K MIL M U N P F %; further characters ("F" of
// "10UF", units) are ignored.
int ParseSpiceNumber(char* text, double* out, bool useSuffix);

// The C-locale strtod: converts the longest leading decimal number of text
// and stores how many characters it used in *used (0: none).
double StringToDoubleC(const char* text, int* used);

}  // namespace qv
