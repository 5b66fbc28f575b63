#include "engine/qvxspice/source_translation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/ascii_text.h"
#include "common/text_lines.h"
#include "common/windows_path.h"
#include "engine/qvxspice/deck_words.h"

namespace qv {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBoltzmann = 1.380649e-23;
constexpr double kElectronCharge = 1.602176634e-19;
constexpr double kZeroCelsius = 273.15;
// A repeating PWL of a current source is written out period by period (ngspice
// repeats only voltage sources); beyond this many points the run is refused.
constexpr std::size_t kMaxRepeatedPoints = 1000000;
// Points of a data file per line of the deck.
constexpr std::size_t kPointsPerLine = 8;

const char* const kFunctionWords[] = {"PULSE", "SIN",     "EXP",      "PWL",     "SFFM",    "AM",
                                      "SFAM",  "RANDOM",  "FILE",     "NOISE",   "TRNOISE", "TRRANDOM",
                                      "DISTOF1", "DISTOF2", "EXTERNAL"};

bool IsFunctionWord(const std::string& upper) {
  return std::any_of(std::begin(kFunctionWords), std::end(kFunctionWords),
                     [&upper](const char* w) { return upper == w; });
}

// The words of a statement (deck_words.h).
std::vector<std::string> SourceWords(std::string_view text) {
  std::vector<std::string> words;
  for (DeckToken& t : SplitDeckTokens(text)) words.push_back(std::move(t.text));
  return words;
}

// A value that is a number when all it is made of is, else an expression
// ngspice evaluates in braces.
struct Value {
  bool known = true;
  double number = 0;
  std::string expression;  // without braces, when not known

  static Value Of(double v) { return Value{true, v, std::string()}; }
  static Value Of(const std::string& word, double fallback) {
    if (word.empty()) return Of(fallback);
    double v = 0;
    if (ParseDeckNumber(word, v)) return Of(v);
    return Value{false, 0, ExpressionTerm(word)};
  }
  std::string Term() const { return known ? DeckNumber(number) : expression; }
  // The value as a word of a source statement.
  std::string Word() const { return known ? DeckNumber(number) : "{" + expression + "}"; }
};

Value Combine(const Value& a, char op, const Value& b) {
  if (a.known && b.known) {
    switch (op) {
      case '+': return Value::Of(a.number + b.number);
      case '-': return Value::Of(a.number - b.number);
      case '*': return Value::Of(a.number * b.number);
      default: return Value::Of(b.number == 0 ? 0 : a.number / b.number);
    }
  }
  return Value{false, 0, "(" + a.Term() + op + b.Term() + ")"};
}

Value SquareRoot(const Value& a) {
  if (a.known) return Value::Of(std::sqrt(std::max(0.0, a.number)));
  return Value{false, 0, "sqrt(" + a.Term() + ")"};
}

Value Power(const Value& a, const Value& b) {
  if (a.known && b.known) return Value::Of(std::pow(a.number, b.number));
  return Value{false, 0, "pwr(" + a.Term() + "," + b.Term() + ")"};
}

bool IsZero(const Value& v) { return v.known && v.number == 0; }

// One function of the statement and its words.
struct Segment {
  std::string word;  // upper case
  std::vector<std::string> parameters;
};

std::string Parameter(const Segment& s, std::size_t index) {
  return index < s.parameters.size() ? s.parameters[index] : std::string();
}

std::string FunctionText(const std::string& word, const std::vector<std::string>& parameters) {
  std::string text = word + "(";
  for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? " " : "") + parameters[i];
  return text + ")";
}

class SourceTranslator {
 public:
  SourceTranslator(std::vector<std::string> words, const SourceContext& context)
      : words_(std::move(words)), context_(context) {}

  SourceTranslation Run();

 private:
  std::string Refuse(const std::string& why) {
    if (result_.error.empty()) result_.error = "source " + words_[0] + ": " + why;
    return std::string();
  }
  // A PWL that ngspice reads as written.
  bool NgspicePwl(const Segment& s) const;
  std::string Am(const Segment& s);
  std::string Sfam(const Segment& s);
  std::string Random(const Segment& s);
  std::string Noise(const Segment& s);
  std::string Pwl(const Segment& s);
  std::string File(const Segment& s);
  struct PwlOptions {
    std::string delay, timeScale, period, offset, valueScale, repeat;
  };
  std::string PwlText(std::vector<std::pair<Value, Value>> points, const PwlOptions& options);
  // The points of a repeating PWL from time 0 to the period; empty after a refusal.
  std::vector<std::pair<double, double>> OnePeriod(const std::vector<std::pair<Value, Value>>& points,
                                                   double period);

  // A second source that adds value to the statement's own: in series with
  // a voltage source (between it and its negative node), beside a current
  // source. Its name and inner node end in suffix.
  void AddSource(const std::string& suffix, const std::string& value);

  std::vector<std::string> words_;
  const SourceContext& context_;
  SourceTranslation result_;
  bool voltage_ = true;
  bool dcValue_ = false;  // the statement gives a DC value besides its function
  std::vector<std::string> extraLines_;
  std::string minusNode_;  // the statement's negative node once sources stand in series with it
};

void SourceTranslator::AddSource(const std::string& suffix, const std::string& value) {
  const std::string name = words_[0] + "_qv" + suffix;
  if (minusNode_.empty()) minusNode_ = words_[2];
  if (voltage_) {
    const std::string node = "qv_" + Lower(words_[0]) + "_" + suffix;
    extraLines_.push_back(name + " " + node + " " + minusNode_ + " " + value);
    minusNode_ = node;
  } else {
    extraLines_.push_back(name + " " + words_[1] + " " + words_[2] + " " + value);
  }
}

bool SourceTranslator::NgspicePwl(const Segment& s) const {
  // Points, then at most ngspice's own td= and r=, on a voltage source.
  bool named = false;
  for (std::size_t i = 0; i < s.parameters.size(); ++i) {
    if (i + 1 < s.parameters.size() && s.parameters[i + 1] == "=") {
      const std::string key = Upper(s.parameters[i]);
      if (!voltage_ || (key != "TD" && key != "R")) return false;
      named = true;
      i += 2;
    } else if (named) {
      return false;
    }
  }
  return true;
}

std::string SourceTranslator::Am(const Segment& s) {
  // Amplitude, carrier, modulation, offset, delay -> amplitude, offset, modulation, carrier, delay.
  std::vector<std::string> p{Value::Of(Parameter(s, 0), 0).Word(), Value::Of(Parameter(s, 3), 0).Word(),
                             Value::Of(Parameter(s, 2), 0).Word(), Value::Of(Parameter(s, 1), 0).Word()};
  if (!Parameter(s, 4).empty()) p.push_back(Value::Of(Parameter(s, 4), 0).Word());
  return FunctionText("AM", p);
}

std::string SourceTranslator::Sfam(const Segment& s) {
  const Value offset = Value::Of(Parameter(s, 0), 0);
  const Value amplitude = Value::Of(Parameter(s, 1), 0);
  const Value carrier = Value::Of(Parameter(s, 2), 0);
  const Value index = Value::Of(Parameter(s, 3), 0);
  const Value signal = Value::Of(Parameter(s, 4), 0);
  auto second = [&](const std::string& value) { AddSource("sfam", value); };
  if ((!IsZero(offset) && dcValue_) || !index.known) {
    // VO + VA sin(2 pi FC t) from the second source, whose DC value 0 leaves
    // the statement's own DC value to the DC analyses; the modulated part
    // VA MDI sin(2 pi FS t) sin(2 pi FC t) is ngspice's AM without offset,
    // which takes an index of any value, an expression too.
    second("DC 0 " + FunctionText("SIN", {offset.Word(), amplitude.Word(), carrier.Word()}));
    return FunctionText("AM", {Combine(amplitude, '*', index).Word(), "0", signal.Word(), carrier.Word()});
  }
  if (!IsZero(offset)) second("DC " + offset.Word());
  if (IsZero(index)) return FunctionText("SIN", {"0", amplitude.Word(), carrier.Word()});
  return FunctionText("AM", {Combine(amplitude, '*', index).Word(), Combine(Value::Of(1), '/', index).Word(),
                             signal.Word(), carrier.Word()});
}

std::string SourceTranslator::Random(const Segment& s) {
  const Value low = Value::Of(Parameter(s, 0), 0);
  const Value high = Value::Of(Parameter(s, 1), 0);
  const Value interval = Value::Of(Parameter(s, 2), 0);
  if (Parameter(s, 2).empty() || (interval.known && interval.number <= 0)) {
    return Refuse("RANDOM needs a time interval above 0");
  }
  if (!Parameter(s, 3).empty() && result_.seed.empty()) result_.seed = Parameter(s, 3);
  const Value half = Value::Of(0.5);
  return FunctionText("TRRANDOM", {"1", interval.Word(), "0", Combine(Combine(high, '-', low), '*', half).Word(),
                                   Combine(Combine(high, '+', low), '*', half).Word()});
}

std::string SourceTranslator::Noise(const Segment& s) {
  const std::string type = Upper(Parameter(s, 0));
  std::vector<std::string> p(s.parameters.size() > 1 ? s.parameters.begin() + 1 : s.parameters.end(),
                             s.parameters.end());
  p.resize(6);
  // Where the frequency limits stand in each type's parameters.
  std::size_t lowAt = 1, highAt = 2;
  Value white = Value::Of(0), pinkK = Value::Of(0), alpha = Value::Of(1);
  std::string cutoff;  // a 1/f cut-off frequency that must lie below the run's reach
  if (type == "WHITE") {
    white = Value::Of(p[0], 0);
  } else if (type == "THERMAL") {
    const Value kelvin = Combine(Value::Of(p[1], 27), '+', Value::Of(kZeroCelsius));
    white = Combine(Combine(Value::Of(4 * kBoltzmann), '*', kelvin), '/', Value::Of(p[0], 0));
    if (IsZero(Value::Of(p[0], 0))) return Refuse("THERMAL noise needs a resistance");
    lowAt = 2;
    highAt = 3;
  } else if (type == "SHOT") {
    white = Combine(Value::Of(2 * kElectronCharge), '*', Value::Of(p[0], 0));
  } else if (type == "PINK") {
    pinkK = Value::Of(p[0], 0);
    cutoff = p[1];
    alpha = Value::Of(p[2], 1);
    white = Value::Of(p[3], 0);
    lowAt = 4;
    highAt = 5;
  } else if (type == "FLICKER") {
    pinkK = Combine(Value::Of(p[0], 0), '*', Power(Value::Of(p[1], 0), Value::Of(p[2], 1)));
    alpha = Value::Of(p[3], 1);
    lowAt = 4;
    highAt = 5;
  } else {
    return Refuse("the NOISE type " + Parameter(s, 0) + " is not known");
  }
  if (context_.tranStep <= 0) return std::string();  // transient noise: nothing to add without a transient
  for (const std::string& limit : {p[lowAt], cutoff}) {
    if (limit.empty()) continue;
    double f = 0;
    if (!ParseDeckNumber(limit, f)) return Refuse("a NOISE frequency limit must be a number");
    if (f > 0 && (context_.tranStop <= 0 || f > 1 / context_.tranStop)) {
      return Refuse("NOISE below " + limit +
                    " Hz cannot be left out by ngspice's transient noise: only limits below 1/(stop time) can be run");
    }
  }
  const Value high = p[highAt].empty() ? Value::Of(1 / (2 * context_.tranStep)) : Value::Of(p[highAt], 0);
  if (IsZero(high) || (high.known && high.number < 0)) return Refuse("the NOISE high frequency limit must be above 0");
  // Samples every 1/(2 fhigh), linearly joined: a white density S needs an rms
  // value of sqrt(S fhigh); a 1/f^alpha density K/f^alpha an amplitude of
  // sqrt(K (2 pi)^alpha / (2 NT^(1 - alpha))) in ngspice's 1/f generator.
  const Value step = Combine(Value::Of(1), '/', Combine(Value::Of(2), '*', high));
  std::vector<std::string> trnoise{SquareRoot(Combine(white, '*', high)).Word(), step.Word()};
  if (!IsZero(pinkK)) {
    if (alpha.known && (alpha.number <= 0 || alpha.number >= 2)) {
      return Refuse("ngspice's 1/f noise needs a frequency exponent between 0 and 2");
    }
    const Value amplitude = SquareRoot(Combine(Combine(pinkK, '*', Power(Value::Of(2 * kPi), alpha)), '/',
                                               Combine(Value::Of(2), '*',
                                                       Power(step, Combine(Value::Of(1), '-', alpha)))));
    trnoise.push_back(alpha.Word());
    trnoise.push_back(amplitude.Word());
  }
  return FunctionText("TRNOISE", trnoise);
}

std::vector<std::pair<double, double>> SourceTranslator::OnePeriod(
    const std::vector<std::pair<Value, Value>>& points, double period) {
  std::vector<std::pair<double, double>> out;
  for (const auto& [t, v] : points) {
    if (!t.known || !v.known) {
      Refuse("a PWL with a period needs numbers for its points");
      return {};
    }
    if (t.number < 0) {
      Refuse("the times of a PWL with a period cannot be negative");
      return {};
    }
    if (t.number > period) {
      // The value where the period ends, between the last point kept and this one.
      if (!out.empty() && out.back().first < period) {
        const auto [t0, v0] = out.back();
        out.emplace_back(period, v0 + (v.number - v0) * (period - t0) / (t.number - t0));
      }
      break;
    }
    if (out.empty() && t.number > 0) out.emplace_back(0, v.number);
    out.emplace_back(t.number, v.number);
  }
  if (!out.empty() && out.back().first < period) out.emplace_back(period, out.back().second);
  return out;
}

std::string SourceTranslator::PwlText(std::vector<std::pair<Value, Value>> points, const PwlOptions& o) {
  if (points.empty()) return Refuse("a PWL needs at least one point");
  const Value timeScale = Value::Of(o.timeScale, 1);
  const Value valueScale = Value::Of(o.valueScale, 1);
  const Value offset = Value::Of(o.offset, 0);
  const Value delay = Value::Of(o.delay, 0);
  for (auto& [t, v] : points) {
    t = Combine(t, '*', timeScale);
    v = Combine(offset, '+', Combine(v, '*', valueScale));
  }
  std::vector<std::string> words;
  std::string after;  // ngspice's own PWL options
  const Value period = Value::Of(o.period, 0);
  if (!IsZero(period)) {
    if (!period.known || !delay.known) return Refuse("a PWL with a period needs numbers for its period and delay");
    if (period.number < 0) return Refuse("the period of a PWL cannot be negative");
    const std::vector<std::pair<double, double>> one = OnePeriod(points, period.number);
    if (one.empty()) return std::string();
    if (voltage_) {
      // ngspice repeats a voltage source's points from time 0 on.
      for (const auto& [t, v] : one) {
        words.push_back(DeckNumber(t));
        words.push_back(DeckNumber(v));
      }
      after = " r=0 td=" + DeckNumber(delay.number);
    } else {
      // A current source's periods are written out up to the stop time; each
      // period starts a little after the one before ends, so that times rise.
      const double stop = context_.tranStop > delay.number ? context_.tranStop : delay.number + period.number;
      const double periods = std::ceil((stop - delay.number) / period.number);
      if (periods * static_cast<double>(one.size()) > static_cast<double>(kMaxRepeatedPoints)) {
        return Refuse("a current PWL repeated over the whole run would need more than " +
                      std::to_string(kMaxRepeatedPoints) + " points");
      }
      const double gap = period.number * 1e-9;
      for (long long k = 0; k < static_cast<long long>(periods); ++k) {
        const double start = delay.number + static_cast<double>(k) * period.number;
        for (std::size_t i = 0; i < one.size(); ++i) {
          const double t = start + one[i].first + (k > 0 && i == 0 ? gap : 0);
          words.push_back(DeckNumber(t));
          words.push_back(DeckNumber(one[i].second));
        }
      }
    }
  } else {
    for (const auto& [t, v] : points) {
      words.push_back(Combine(t, '+', delay).Word());
      words.push_back(v.Word());
    }
  }
  // Long lists go on continuation lines, a few points each.
  std::string text = "PWL(";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i % (2 * kPointsPerLine) == 0 ? "\n+ " : " ";
    text += words[i];
  }
  return text + ")" + after;
}

std::string SourceTranslator::Pwl(const Segment& s) {
  PwlOptions o;
  std::vector<std::string> values;
  bool ngspiceOptionsOnly = true;  // only ngspice's own td= and r=, which it reads for voltage sources
  for (std::size_t i = 0; i < s.parameters.size(); ++i) {
    if (i + 2 < s.parameters.size() && s.parameters[i + 1] == "=") {
      const std::string key = Upper(s.parameters[i]);
      const std::string& value = s.parameters[i + 2];
      if (key == "TD") {
        o.delay = value;
      } else if (key == "TS") {
        o.timeScale = value;
      } else if (key == "TPER") {
        o.period = value;
      } else if (key == "VOFF") {
        o.offset = value;
      } else if (key == "VS") {
        o.valueScale = value;
      } else if (key == "R") {
        o.repeat = value;
      } else {
        return Refuse("the PWL parameter " + s.parameters[i] + " is not known");
      }
      if (key != "TD" && key != "R") ngspiceOptionsOnly = false;
      i += 2;
    } else if (s.parameters[i] != "=") {
      values.push_back(s.parameters[i]);
    }
  }
  if (values.size() % 2 != 0) return Refuse("a PWL needs pairs of time and value");
  if (!o.repeat.empty()) {
    // ngspice's repeat point, written by hand for a voltage source: its own words.
    if (!voltage_ || !ngspiceOptionsOnly) return Refuse("the PWL parameter R has no equivalent here in ngspice");
    std::string text = FunctionText("PWL", values) + " r=" + o.repeat;
    if (!o.delay.empty()) text += " td=" + o.delay;
    return text;
  }
  std::vector<std::pair<Value, Value>> points;
  for (std::size_t i = 0; i < values.size(); i += 2) {
    points.emplace_back(Value::Of(values[i], 0), Value::Of(values[i + 1], 0));
  }
  return PwlText(std::move(points), o);
}

std::string SourceTranslator::File(const Segment& s) {
  std::string name = Parameter(s, 0);
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front()) {
    name = name.substr(1, name.size() - 2);
  } else if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
    name = name.substr(1);
  }
  if (name.empty()) return Refuse("the FILE source names no data file");
  const std::string path = ResolveStoredPath(name, context_.folder);
  // A device or a pipe would be read without end.
  std::error_code ec;
  std::vector<std::string> lines;
  if (!std::filesystem::is_regular_file(path, ec) || !ReadTextLines(path, lines)) {
    return Refuse("the data file " + path + " of its FILE function cannot be read");
  }
  std::vector<std::pair<Value, Value>> points;
  double last = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::vector<std::string> fields = SplitDeckFields(lines[n]);
    double t = 0, v = 0;
    if (fields.size() < 2 || !ParseDeckNumber(fields[0], t)) continue;  // headings and comments
    if (!ParseDeckNumber(fields[1], v)) {
      return Refuse("line " + std::to_string(n + 1) + " of the data file " + path + " has no value after its time");
    }
    if (!points.empty() && t <= last) {
      return Refuse("the times of the data file " + path + " do not rise at its line " + std::to_string(n + 1));
    }
    last = t;
    points.emplace_back(Value::Of(t), Value::Of(v));
  }
  if (points.empty()) return Refuse("the data file " + path + " holds no time and value");
  return PwlText(std::move(points), PwlOptions());
}

SourceTranslation SourceTranslator::Run() {
  if (words_.size() < 4) return result_;
  voltage_ = std::toupper(static_cast<unsigned char>(words_[0][0])) != 'I';
  std::vector<std::string> prefix;
  std::vector<Segment> segments;
  bool needed = false;
  for (std::size_t i = 3; i < words_.size(); ++i) {
    const std::string upper = Upper(words_[i]);
    const bool value = i > 0 && words_[i - 1] == "=";
    if (!value && IsFunctionWord(upper)) {
      segments.push_back({upper, {}});
      if (upper == "AM" || upper == "SFAM" || upper == "RANDOM" || upper == "FILE" || upper == "NOISE") needed = true;
      continue;
    }
    if (segments.empty()) {
      prefix.push_back(words_[i]);
    } else {
      segments.back().parameters.push_back(words_[i]);
    }
  }
  for (const Segment& s : segments) needed = needed || (s.word == "PWL" && !NgspicePwl(s));
  if (!needed) return result_;
  // A DC value: a word before the first function that is not "DC" and does
  // not belong to the AC magnitude and phase.
  for (const std::string& w : prefix) {
    const std::string upper = Upper(w);
    if (upper == "AC") break;
    if (upper != "DC") dcValue_ = true;
  }
  // ngspice keeps one function of an element: noise beside a waveform gets
  // a source of its own, whose noise adds to the waveform.
  const bool noiseApart = segments.size() > 1;
  std::string functions;
  for (const Segment& s : segments) {
    std::string text;
    if (s.word == "AM") {
      text = Am(s);
    } else if (s.word == "SFAM") {
      text = Sfam(s);
    } else if (s.word == "RANDOM") {
      text = Random(s);
    } else if (s.word == "NOISE") {
      text = Noise(s);
    } else if (s.word == "PWL") {
      text = Pwl(s);
    } else if (s.word == "FILE") {
      text = File(s);
    } else if (s.word == "DISTOF1" || s.word == "DISTOF2" || s.word == "EXTERNAL") {
      text = s.word;
      for (const std::string& p : s.parameters) text += " " + p;
    } else {
      text = FunctionText(s.word, s.parameters);
    }
    if (!result_.error.empty()) return result_;
    if (text.empty()) continue;
    if (s.word == "NOISE" && noiseApart) {
      AddSource("noise", "DC 0 " + text);
    } else {
      functions += " " + text;
    }
  }
  std::string statement = words_[0] + " " + words_[1] + " " + (minusNode_.empty() ? words_[2] : minusNode_);
  for (const std::string& w : prefix) statement += " " + w;
  statement += functions;
  result_.changed = true;
  result_.lines = SplitLines(statement);
  result_.lines.insert(result_.lines.end(), extraLines_.begin(), extraLines_.end());
  return result_;
}

}  // namespace

SourceTranslation TranslateSourceStatement(std::string_view statement, const SourceContext& context) {
  std::vector<std::string> words = SourceWords(statement);
  SourceTranslator translator(std::move(words), context);
  return translator.Run();
}

}  // namespace qv
