#include "tools/batch_cli.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <sstream>

#include "filters/planes.h"
#include "tools/batch_filters.h"

namespace {
constexpr int kDone = 0, kFileError = 1, kUsageError = 2;

const char* const kUsage =
    "Usage: lumora-batch FILTER [name=value ...] INPUT OUTPUT\n"
    "       lumora-batch --help [FILTER]\n"
    "Applies one filter with its dialog's start values, changed by the given parameters, and\n"
    "writes the result as PNG or JPEG by the extension of OUTPUT (.png, .jpg, .jpeg).\n";

std::string FilterNames() {
  std::string names;
  for (const BatchFilter& f : BatchFilters()) names += (names.empty() ? "" : ", ") + f.name;
  return names;
}

std::string FormatNumber(double v) {
  std::ostringstream s;
  s << std::setprecision(10) << v;
  return s.str();
}

// "name  help; range, default ..." for one parameter.
void PrintParamHelp(const BatchParam& p, std::ostream& out) {
  out << "  " << std::left << std::setw(10) << p.name << (p.name.size() >= 10 ? " " : "") << p.help << "; ";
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
  if (!p.defaultText.empty() || !p.start)
    out << (p.defaultText.empty() ? "none" : p.defaultText);
  else if (p.kind == BatchParamKind::kChoice)
    out << p.choices.at(size_t(p.start(0, 0)));
  else if (p.kind == BatchParamKind::kColour) {
    const int c = int(p.start(0, 0));
    out << (c >> 16 & 255) << "," << (c >> 8 & 255) << "," << (c & 255);
  } else
    out << FormatNumber(p.start(0, 0));
  out << "\n";
}

void PrintFilterHelp(const BatchFilter& f, std::ostream& out) {
  out << f.name << ": " << f.summary << "\nParameters:\n";
  for (const BatchParam& p : f.params) PrintParamHelp(p, out);
}

int Help(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() == 1) {
    out << kUsage << "Filters:\n";
    size_t width = 0;
    for (const BatchFilter& f : BatchFilters()) width = std::max(width, f.name.size() + 2);
    for (const BatchFilter& f : BatchFilters())
      out << "  " << std::left << std::setw(int(width)) << f.name << f.summary << "\n";
    out << "Use 'lumora-batch --help FILTER' for its parameters.\n";
    return kDone;
  }
  if (args.size() > 2) {
    err << kUsage;
    return kUsageError;
  }
  const BatchFilter* f = FindBatchFilter(args[1]);
  if (!f) {
    err << "lumora-batch: unknown filter '" << args[1] << "' (filters: " << FilterNames() << ")\n";
    return kUsageError;
  }
  PrintFilterHelp(*f, out);
  return kDone;
}

// "png" or "jpeg" by the output's extension, case-insensitive; nothing for anything else.
std::optional<std::string> OutputFormat(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") return "png";
  if (ext == "jpg" || ext == "jpeg") return "jpeg";
  return std::nullopt;
}

// "R,G,B" with three whole numbers 0..255, packed as R << 16 | G << 8 | B.
std::optional<double> ParseColour(const std::string& text) {
  int c[3];
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == at || end - at > 3) return std::nullopt;
    c[i] = std::stoi(text.substr(at, end - at));
    if (c[i] > 255) return std::nullopt;
    if (i < 2 && (end >= text.size() || text[end] != ',')) return std::nullopt;
    at = end + 1;
    if (i == 2 && end != text.size()) return std::nullopt;
  }
  return PackedColour(c[0], c[1], c[2]);
}

// The given name=value pairs, checked against the filter's parameters; an error text otherwise.
std::optional<std::string> ParseValues(const BatchFilter& f, const std::vector<std::string>& pairs,
                                       BatchValues& given) {
  for (const std::string& pair : pairs) {
    size_t eq = pair.find('=');
    if (eq == std::string::npos || eq == 0)
      return "expected name=value, got '" + pair + "'";
    const std::string name = pair.substr(0, eq), text = pair.substr(eq + 1);
    const BatchParam* param = nullptr;
    for (const BatchParam& p : f.params)
      if (p.name == name) param = &p;
    if (!param) {
      std::string known;
      for (const BatchParam& p : f.params) known += (known.empty() ? "" : ", ") + p.name;
      return "unknown parameter '" + name + "' for " + f.name + " (parameters: " + known + ")";
    }
    if (given.count(name) || given.texts.count(name)) return "parameter '" + name + "' given twice";
    std::optional<double> v;
    switch (param->kind) {
      case BatchParamKind::kText:
        given.texts[name] = text;
        continue;
      case BatchParamKind::kChoice:
        for (size_t i = 0; i < param->choices.size(); ++i)
          if (param->choices[i] == text) v = double(i);
        if (!v) {
          std::string words;
          for (const std::string& c : param->choices) words += (words.empty() ? "" : ", ") + c;
          return "parameter '" + name + "': '" + text + "' is none of " + words;
        }
        break;
      case BatchParamKind::kColour:
        v = ParseColour(text);
        if (!v) return "parameter '" + name + "': '" + text + "' is not a colour R,G,B with each 0 .. 255";
        break;
      case BatchParamKind::kNumber: {
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(d))
          return "parameter '" + name + "': '" + text + "' is not a number";
        if (param->integer && d != std::trunc(d))
          return "parameter '" + name + "': '" + text + "' is not a whole number";
        if (d < param->min || d > param->max)
          return "parameter '" + name + "' = " + text + " is out of range " + FormatNumber(param->min) +
                 " .. " + FormatNumber(param->max);
        v = d;
        break;
      }
    }
    given[name] = *v;
  }
  return std::nullopt;
}
}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Help(args, out, err);
  if (args.size() < 3) {
    err << kUsage;
    return kUsageError;
  }
  const BatchFilter* filter = FindBatchFilter(args[0]);
  if (!filter) {
    err << "lumora-batch: unknown filter '" << args[0] << "' (filters: " << FilterNames() << ")\n";
    return kUsageError;
  }
  const std::string& input = args[args.size() - 2];
  const std::string& output = args[args.size() - 1];
  BatchValues values;
  if (auto error = ParseValues(*filter, {args.begin() + 1, args.end() - 2}, values)) {
    err << "lumora-batch: " << *error << "\n";
    return kUsageError;
  }
  const std::optional<std::string> format = OutputFormat(output);
  if (!format) {
    err << "lumora-batch: cannot tell the format of '" << output
        << "': the output must end in .png, .jpg or .jpeg\n";
    return kUsageError;
  }

  auto fillDefaults = [&](int maxX, int maxY) {
    for (const BatchParam& p : filter->params)
      if (p.start && !values.count(p.name)) values[p.name] = p.start(maxX, maxY);
  };
  // A colour filter works on a JPEG picture's rows as they are decoded and encodes them as they
  // come, with the same bytes as the whole-picture path below.
  if (filter->rows && *format == "jpeg") {
    const RowStreamStatus streamed = TransformJpegRows(input, output, 75, [&](int w, int h) {
      fillDefaults(w - 1, h - 1);
      return filter->rows(values);
    });
    if (streamed == RowStreamStatus::kDone) return kDone;
    if (streamed == RowStreamStatus::kReadError) {
      err << "lumora-batch: cannot read the picture '" << input << "': " << LastFileError() << "\n";
      return kFileError;
    }
    if (streamed == RowStreamStatus::kWriteError) {
      err << "lumora-batch: cannot write '" << output << "': " << LastFileError() << "\n";
      return kFileError;
    }
  }

  const PixmapPtr picture = LoadPixmapFromFile(input);
  if (!picture) {
    err << "lumora-batch: cannot read the picture '" << input << "': " << LastFileError() << "\n";
    return kFileError;
  }
  // The filters read the decoded pixmap directly: the planes the program works on hold the same
  // pixels, and building them would cost more than some filters.
  const PixmapView view(*picture);
  fillDefaults(view.maxX, view.maxY);

  PixmapPtr result;
  try {
    result = filter->run(view, values);
  } catch (const BatchError& e) {
    err << "lumora-batch: " << e.what() << "\n";
    return e.status;
  }
  if (!result) {
    err << "lumora-batch: the filter gave no picture\n";
    return kFileError;
  }
  const bool written = *format == "png" ? SavePixmapAsPNG(result, output, 5)
                                        : SavePixmapAsJPEG(result, output, 75);
  if (!written) {
    err << "lumora-batch: cannot write '" << output << "': " << LastFileError() << "\n";
    return kFileError;
  }
  return kDone;
}
