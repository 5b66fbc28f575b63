/*
 * Turns #MEASURE statements into a list of specs and later runs them through the measurements. A
 * statement is split into words, its fixed leading words are read by position and the rest as
 * options, and the spec joins the shared list if no equal one is there. Running a spec overwrites
 * the stored settings of its measurement kind, because the measurements take their input from
 * there and not from arguments. The run over the whole list comes after parsing, switches the
 * current analysis for each spec it runs, and empties the list at the end.
 */
#include "viewer/data/measure_specs.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "common/spice_number.h"
#include "viewer/data/data_store.h"
#include "viewer/data/directive_words.h"
#include "viewer/data/directives.h"
#include "viewer/data/measurements.h"
#include "viewer/data/status_message.h"
#include "viewer/data/user_parameters.h"
#include "viewer/data/viewer_data_state.h"
#include "viewer/data/viewer_messages.h"

namespace qv::viewer {

namespace {

// The order fixes the codes: index + 1 must equal the MeasureSpecCode, so "XMIN" at index 7 gives
// kSpecXMin = 8.
constexpr const char* kSpecWords[] = {"VALUE", "MIN",  "MAX",  "DELAY", "DELTA", "WIDTH",
                                      "FREQ",  "XMIN", "XMAX", "AREA",  "MEAN",  "RMS"};

// The statement's words: split at blanks, commas, tabs and "=", brackets
// keeping V(IN,OUT) or DB[V(OUT)] whole.
std::vector<std::string> SpecWords(const std::string& statement) {
  std::string s = statement;
  int level = 0;
  for (char& c : s) {
    if (c == '(' || c == '[' || c == '{') ++level;
    // A stray closing bracket must not take the level below 0, or a later "=" outside brackets
    // would no longer be split.
    if ((c == ')' || c == ']' || c == '}') && level > 0) --level;
    if (c == '=' && level == 0) c = ' ';
  }
  return DirectiveWords(s, false);
}

std::string Cut(const std::string& name) { return name.substr(0, kMeasureNameChars); }

// A number, else a user parameter's value; unset for neither.
double ValueOfWord(const std::string& word) {
  // The number parser gets a writable copy, so word itself is still intact for the parameter
  // lookup.
  std::string copy = word;
  double v = 0.0;
  if (ParseSpiceNumber(copy.data(), &v, true) > 0) return v;
  return FindUserParameter(word.c_str(), &v) == 1 ? v : kMeasureUnset;
}

// Takes the option at words[i] (and its value); false for a word that is
// no option.
bool TakeOption(const std::vector<std::string>& words, std::size_t* i, MeasureSpec* spec) {
  const std::string& w = words[*i];
  // The words that take a value come first and are compared exactly; at most one of name and value
  // is non-null.
  std::string* name = w == "YVAR" || w == "VAR1" ? &spec->yVariable
                      : w == "XVAR"              ? &spec->xVariable
                      : w == "VAR2"              ? &spec->secondVariable
                                                 : nullptr;
  double* value = w == "XVAL" || w == "YVAL" || w == "VAL1" ? &spec->value1
                  : w == "VAL2"                             ? &spec->value2
                  : w == "MIN"                              ? &spec->minimum
                  : w == "MAX"                              ? &spec->maximum
                                                            : nullptr;
  if (name || value) {
    // An option that ends the statement without its value is accepted and leaves its field as it
    // was.
    if (*i + 1 >= words.size()) return true;
    // The index stops on the value just taken; the caller's own increment then moves to the next
    // option.
    const std::string& next = words[++*i];
    if (name) *name = Cut(next);
    if (value) *value = ValueOfWord(next);
    return true;
  }
  // The flag words match by their beginning, so "ABS" and "ABSOLUTE" are the same.
  if (StartsWith(w, "ABS"))
    spec->valueMode = kValueAbsolute;
  else if (StartsWith(w, "REL"))
    spec->valueMode = kValueRelative;
  else if (StartsWith(w, "OFF"))
    spec->valueMode = kValueOffset;
  else if (StartsWith(w, "HIGH"))
    spec->levelMode = kLevelHigh;
  else if (StartsWith(w, "LOW"))
    spec->levelMode = kLevelLow;
  else if (StartsWith(w, "RISE") || StartsWith(w, "FALL")) {
    // The first edge word fills firstEdge and later ones secondEdge: RISE FALL gives 1 and -1, and
    // a further RISE would replace the -1 by 1.
    const int edge = w[0] == 'R' ? 1 : -1;
    (spec->firstEdge == 0 ? spec->firstEdge : spec->secondEdge) = edge;
  } else {
    return false;
  }
  return true;
}

// The spec's fields in its measurement's settings, after a reset.
int KindOfSpec(const MeasureSpec& spec, MeasureSettings* s) {
  *s = MeasureSettings{};
  // These three apply to each measurement; the cases below copy just the fields theirs uses, and
  // the others keep their defaults.
  s->resultName = spec.resultName;
  s->toParameter = spec.toParameter;
  s->yVariable = spec.yVariable;
  switch (spec.specCode) {
    case kSpecArea:
    case kSpecMean:
    case kSpecRms:
      s->minimum = spec.minimum;
      s->maximum = spec.maximum;
      return spec.specCode == kSpecArea ? kMeasureArea : spec.specCode == kSpecMean ? kMeasureMean : kMeasureRms;
    case kSpecMin:
    case kSpecMax:
    case kSpecXMin:
    case kSpecXMax:
      s->xVariable = spec.xVariable;
      s->minimum = spec.minimum;
      s->maximum = spec.maximum;
      // The four codes differ in two flags: XMAX sets both, MAX only seekMaximum, XMIN only
      // xPosition, MIN neither.
      s->seekMaximum = spec.specCode == kSpecMax || spec.specCode == kSpecXMax;
      s->xPosition = spec.specCode == kSpecXMin || spec.specCode == kSpecXMax;
      return kMeasureMinMax;
    case kSpecValue:
      s->xVariable = spec.xVariable;
      s->value1 = spec.value1;
      s->minimum = spec.minimum;
      s->maximum = spec.maximum;
      s->valueMode = spec.valueMode;
      return kMeasureValue;
    case kSpecDelta:
      s->xVariable = spec.xVariable;
      s->value1 = spec.value1;
      s->value2 = spec.value2;
      s->valueMode = spec.valueMode;
      return kMeasureDelta;
    case kSpecDelay:
      // No X variable is passed on, since DELAY measures on waveform 1's own X.
      s->secondVariable = spec.secondVariable;
      s->value1 = spec.value1;
      s->value2 = spec.value2;
      s->minimum = spec.minimum;
      s->maximum = spec.maximum;
      s->valueMode = spec.valueMode;
      s->edge1 = spec.firstEdge;
      // A single edge word serves both waveforms: RISE alone gives 1 and 1.
      s->edge2 = spec.secondEdge != 0 ? spec.secondEdge : spec.firstEdge;
      return kMeasureDelay;
    case kSpecFreq:
    case kSpecWidth:
      s->xVariable = spec.xVariable;
      s->value1 = spec.value1;
      s->minimum = spec.minimum;
      s->maximum = spec.maximum;
      s->valueMode = spec.valueMode;
      // FREQ has no level mode, so a HIGH or LOW in its spec is dropped here.
      s->levelMode = spec.specCode == kSpecWidth ? spec.levelMode : kLevelAuto;
      return spec.specCode == kSpecFreq ? kMeasureFreq : kMeasureWidth;
    default: return -1;
  }
}

}  // namespace

int MeasureSpecCodeOf(const std::string& word) {
  // The bound is the length of kSpecWords and must change with it.
  for (int i = 0; i < 12; ++i) {
    if (word == kSpecWords[i]) return i + 1;
  }
  return kSpecNone;
}

// Word 0 is the directive, words 1 and 2 the measurement and analysis, then an optional PARAM, the
// result name and the options. With MAX, an analysis word, PEAK and YVAR=V(OUT), PEAK is word 3
// and becomes the result name, and the options start at word 4.
void ParseMeasureCommand(const char* statement) {
  const std::vector<std::string> words = SpecWords(statement ? statement : "");
  if (words.size() < 2) return;
  MeasureSpec spec;
  // Word 1 and 2: the measurement and the analysis, in either order.
  spec.specCode = MeasureSpecCodeOf(words[1]);
  const bool specFirst = spec.specCode != kSpecNone;
  if (!specFirst) {
    spec.analysisKind = AnalysisKindFromWord(words[1].c_str(), 0);
    if (spec.analysisKind < 0) {
      ErrorBox(0, "Invalid spec or analysis %s in #MEASURE command", words[1].c_str());
      return;
    }
  }
  // With a measurement word alone the analysis kind stays 0; with an analysis word alone the code
  // stays kSpecNone and the spec is dropped at the end.
  if (words.size() > 2) {
    if (specFirst) {
      spec.analysisKind = AnalysisKindFromWord(words[2].c_str(), 0);
      if (spec.analysisKind < 0) {
        ErrorBox(0, "Invalid analysis type %s specified", words[2].c_str());
        return;
      }
    } else {
      spec.specCode = MeasureSpecCodeOf(words[2]);
      if (spec.specCode == kSpecNone) return;
    }
  }
  std::size_t i = 3;
  if (i < words.size()) {
    if (words[i] == "PARAM") {
      spec.toParameter = true;
      ++i;
    }
    if (i < words.size()) spec.resultName = Cut(words[i]);
    ++i;
  }
  for (; i < words.size(); ++i) {
    // A refused word leaves i where it was, so the message names the word itself.
    if (!TakeOption(words, &i, &spec)) {
      ErrorBox(0, "Invalid option %s in #MEASURE command", words[i].c_str());
      return;
    }
  }
  // Equality covers every field, so a repeated statement is listed once, while one that differs
  // only in its result name is kept as well.
  if (spec.specCode == kSpecNone || FindMeasureSpec(spec)) return;
  Data().gMeasure.specs.push_back(spec);
}

// The pointer leads into the list itself and is good only until a spec is added or the list is
// freed.
const MeasureSpec* FindMeasureSpec(const MeasureSpec& spec) {
  for (const MeasureSpec& s : Data().gMeasure.specs) {
    if (s == spec) return &s;
  }
  return nullptr;
}

void FreeMeasureSpecs() { Data().gMeasure.specs.clear(); }

int RunMeasureSpec(const MeasureSpec& spec) {
  // Filled locally first, so a spec without a known code leaves the stored settings untouched.
  MeasureSettings settings;
  const int kind = KindOfSpec(spec, &settings);
  if (kind < 0) return 0;
  MeasureSettingsOf(kind) = settings;
  return RunMeasurement(kind);
}

void RunMeasureSpecs() {
  if (Data().gMeasure.specs.empty()) return;
  ShowStatusMessage("Measuring specs ...");
  // Both are changed during the run: the analysis by the loop, the data class by the measurements'
  // variable lookup.
  const int savedKind = Data().gCurrentAnalysis;
  const int savedClass = Data().gCurrentDataClass;
  // A measurement may add vectors or parameters, never specs: the list
  // stays as it is while it runs.
  const std::vector<MeasureSpec> specs = Data().gMeasure.specs;
  for (const MeasureSpec& spec : specs) {
    // A spec whose analysis is not available is passed over, and is still freed with the others
    // below.
    if (AnalysisKindAvailability(spec.analysisKind) == 0) continue;
    Data().gCurrentAnalysis = spec.analysisKind;
    RunMeasureSpec(spec);
  }
  Data().gCurrentAnalysis = savedKind;
  Data().gCurrentDataClass = savedClass;
  FreeMeasureSpecs();
}

}  // namespace qv::viewer
