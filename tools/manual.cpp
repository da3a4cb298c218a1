/*
 * Builds what --help and the manual page say about each filter by walking the registered filters
 * and their declared parameters. ParamSummary gives one parameter's help, range or choices, and
 * default. ManualFilterSection nests those lines under each filter's name and summary, passing
 * every piece through Roff first.
 */
#include "tools/manual.h"

#include <sstream>

#include "tools/recipe.h"

namespace {

// Text as roff shows it: backslashes and hyphens kept as they are, a long list of choices free
// to break after each '|'.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else if (c == '|')
      out += "|\\:";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string ParamSummary(const BatchParam& p) {
  std::ostringstream out;
  out << p.help << "; ";
  switch (p.kind) {
    case BatchParamKind::kNumber:
      out << (p.integer ? "whole number " : "") << FormatNumber(p.min) << " .. " << FormatNumber(p.max);
      break;
    case BatchParamKind::kChoice:
      for (size_t i = 0; i < p.choices.size(); ++i) out << (i ? "|" : "") << p.choices[i];
      break;
    case BatchParamKind::kColour:
      out << "R,G,B with each 0 .. 255";
      break;
    case BatchParamKind::kText:
      out << "text";
      break;
  }
  out << ", default ";
  // A declared defaultText wins, and a parameter with neither defaultText nor start shows "none".
  // Otherwise the start value is computed for a zero-sized picture: a choice shows the word at
  // that index, and a colour is unpacked.
  if (!p.defaultText.empty() || !p.start)
    out << (p.defaultText.empty() ? "none" : p.defaultText);
  else if (p.kind == BatchParamKind::kChoice)
    out << p.choices.at(size_t(p.start(0, 0)));
  else if (p.kind == BatchParamKind::kColour) {
    // Unpacks R << 16 | G << 8 | B, so 16744448 shows as "255,128,0".
    const int c = int(p.start(0, 0));
    out << (c >> 16 & 255) << "," << (c >> 8 & 255) << "," << (c & 255);
  } else
    out << FormatNumber(p.start(0, 0));
  return out.str();
}

std::string ManualFilterSection() {
  std::string text = ".SH FILTERS\n";
  for (const BatchFilter& f : BatchFilters()) {
    text += ".TP\n.B " + Roff(f.name) + "\n" + Roff(f.summary) + "\n.RS\n";
    // Each parameter gets its own .TP inside the filter's .RS/.RE block, which indents it below
    // the filter entry.
    for (const BatchParam& p : f.params) text += ".TP\n.B " + Roff(p.name) + "\n" + Roff(ParamSummary(p)) + "\n";
    text += ".RE\n";
  }
  return text;
}
