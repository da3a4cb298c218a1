#include "tools/batch_cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "codec/picture_files.h"
#include "document/planes.h"
#include "platform/parallel.h"
#include "tools/batch_filters.h"
#include "tools/contact_sheet.h"
#include "tools/manual.h"
#include "tools/file_lists.h"
#include "tools/recipe.h"

namespace fs = std::filesystem;

namespace {
constexpr int kDone = 0, kFileError = 1, kUsageError = 2;

const char* const kUsage =
    "Usage: lumora-batch FILTER [name=value ...] ['|' FILTER [name=value ...] ...] INPUT OUTPUT\n"
    "       lumora-batch FILTER [name=value ...] ['|' ...] INPUT... -o DIR [--format FORMAT]\n"
    "                    [--files-from FILE|- [-0]] [--shard K/N] [--no-clobber] [--progress=json]\n"
    "       lumora-batch --recipe SAVED-PICTURE|'RECIPE' INPUT OUTPUT   (or INPUT... -o DIR)\n"
    "       lumora-batch --contact-sheet INPUT OUTPUT.png\n"
    "       lumora-batch --help [FILTER]\n"
    "Applies filters with their dialogs' start values, changed by the given parameters, and\n"
    "writes the result as PNG, JPEG, WebP or TIFF by the extension of OUTPUT (.png, .jpg,\n"
    ".jpeg, .webp, .tif, .tiff).\n";

const char* const kDetails =
    "\n"
    "Chains: filters separated by a '|' standing as a word of its own (quoted for the shell)\n"
    "run one after the other, each on the result of the one before, as in the window:\n"
    "  lumora-batch swirl strength=45 '|' mirror-axis angle=0 in.jpg out.png\n"
    "A chain holds at most 256 filters.\n"
    "\n"
    "Numbers: an optional minus sign, digits, then optionally a fraction and an exponent, as in\n"
    "-12, 0.5 or 1.5e-06; nothing else (no blanks, no plus sign, no hexadecimal).\n"
    "\n"
    "Many files: with -o DIR every INPUT is written into DIR under its own name, in the format\n"
    "--format gives (png, jpeg, webp or tiff), else in the input's own where it writes that,\n"
    "else as PNG. Both cores work on different files at once. A file that fails is reported\n"
    "and the others go on; the exit status is 1 when any failed.\n"
    "\n"
    "Long lists and many machines:\n"
    "  --files-from FILE  also take the inputs listed in FILE ('-': standard input), one path a\n"
    "                     line as it stands; empty lines are skipped\n"
    "  -0                 the list's paths are separated by NUL bytes (find -print0)\n"
    "  --shard K/N        work only on part K of N of the inputs: consecutive runs in list order,\n"
    "                     their sizes differing by at most one, so N machines given the same\n"
    "                     list share it out\n"
    "  --no-clobber       leave an output that exists as it is (a re-run does what is missing)\n"
    "  --progress=json    report each file on standard error as one JSON line: path, output,\n"
    "                     status (written, failed, skipped), seconds, error (null or the\n"
    "                     message); nothing else goes there once the files are planned, and\n"
    "                     the summary goes to standard output. Bytes of a path that are not\n"
    "                     UTF-8 are written as \\udcXX (XX the byte), as Python's\n"
    "                     surrogateescape reads them back.\n"
    "\n"
    "Exit status: 0 every picture written (or left as it was with --no-clobber); 1 some could\n"
    "not be read or written, the others were written; 2 a bad command, nothing was done.\n"
    "\n"
    "Recipes: every picture lumora-batch writes carries the line that repeats what was done (a\n"
    "PNG text chunk or JPEG comment named lumora-recipe), and so does every result saved from\n"
    "Lumora. --recipe replays the line of a saved picture, or a line given as text:\n"
    "  lumora-batch --recipe 'swirl strength=45 | mirror-axis angle=0' in.jpg out.png\n"
    "A recipe starts with 'picture width=W height=H', the size of the picture it was made on.\n"
    "On a picture of that size the result is the same to the byte. On a picture of another\n"
    "size the positions (centerx, centery and the like) are scaled with the picture, so that a\n"
    "point keeps its place: x' = (x + 0.5) * W' / W - 0.5, rounded to whole pixels, the same\n"
    "for y with the heights; every other value stays as it is.\n"
    "\n"
    "Photos: JPEG, PNG, BMP, WebP, TIFF, HEIC and AVIF pictures are read, turned upright as\n"
    "their EXIF orientation says. A result keeps the photo's colour profile, EXIF (with\n"
    "orientation 1, its own size and no thumbnail) and XMP; --strip leaves all of them out.\n"
    "WebP is written lossy at quality 75, or lossless with --lossless; TIFF without EXIF.\n"
    "\n"
    "Contact sheet: --contact-sheet draws INPUT through every filter at its start values on one\n"
    "sheet, each tile captioned with its name in Lumora and in lumora-batch.\n";

void PrintParamHelp(const BatchParam& p, std::ostream& out) {
  out << "  " << std::left << std::setw(10) << p.name << (p.name.size() >= 10 ? " " : "") << ParamSummary(p) << "\n";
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
    out << "Use 'lumora-batch --help FILTER' for its parameters.\n" << kDetails;
    return kDone;
  }
  if (args.size() > 2) {
    err << kUsage;
    return kUsageError;
  }
  const BatchFilter* f = FindBatchFilter(args[1]);
  if (!f) {
    err << "lumora-batch: unknown filter " << Shown(args[1]) << " (filters: " << FilterNames() << ")\n";
    return kUsageError;
  }
  PrintFilterHelp(*f, out);
  return kDone;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "png", "jpeg", "webp" or "tiff" by the output's extension, case-insensitive; nothing for
// anything else.
std::optional<std::string> OutputFormat(const std::string& path) {
  const std::string ext = Lower(fs::path(path).extension().string());
  if (ext == ".png") return "png";
  if (ext == ".jpg" || ext == ".jpeg") return "jpeg";
  if (ext == ".webp") return "webp";
  if (ext == ".tif" || ext == ".tiff") return "tiff";
  return std::nullopt;
}

// The extension a file of `format` gets when it takes no name of its input's.
std::string FormatExtension(const std::string& format) {
  return format == "jpeg" ? ".jpg" : format == "tiff" ? ".tif" : "." + format;
}

// How results are written: --strip leaves the photo's metadata out, --lossless makes WebP lossless.
struct WriteOptions {
  bool strip = false, lossless = false;
};

bool SaveResult(const PixmapPtr& result, const std::string& output, const std::string& format,
                const std::string& recipe, const PictureMetadata* metadata, const WriteOptions& options) {
  if (format == "png") return SavePixmapAsPNG(result, output, 5, recipe, metadata);
  if (format == "webp") return SavePixmapAsWebP(result, output, 75, options.lossless, metadata);
  if (format == "tiff") return SavePixmapAsTIFF(result, output, metadata);
  return SavePixmapAsJPEG(result, output, 75, recipe, metadata);
}

// The exit status of a stream that ran, with its message.
int StreamResult(RowStreamStatus status, const std::string& input, const std::string& output, std::ostream& err) {
  if (status == RowStreamStatus::kReadError) {
    err << "lumora-batch: cannot read the picture '" << input << "': " << LastFileError() << "\n";
    return kFileError;
  }
  if (status == RowStreamStatus::kWriteError) {
    err << "lumora-batch: cannot write '" << output << "': " << LastFileError() << "\n";
    return kFileError;
  }
  return kDone;
}

// Reads one picture, runs the chain and writes the result with the recipe of what was done.
int ProcessFile(const Chain& chain, const std::string& input, const std::string& output,
                const std::string& format, const WriteOptions& options, std::ostream& err) {
  try {
    // A filter alone works on a JPEG picture's rows as they are decoded and encodes them as they
    // come, with the same bytes as the whole-picture path below: a colour filter row by row, a
    // filter whose rows read a little below themselves as soon as those rows are there, a
    // distortion with its sources worked out meanwhile.
    const BatchFilter& first = *chain.steps.front().filter;
    if (chain.steps.size() == 1 && format == "jpeg" && (first.rows || first.window || first.sources)) {
      std::string recipe;  // read by the stream once the values are known
      const auto values = [&](int w, int h) {
        const BatchValues v = StepValues(chain, chain.steps.front(), w, h, w - 1, h - 1);
        recipe = PictureStep(w, h) + " | " + StepText(first, v);
        return v;
      };
      const bool keep = !options.strip;
      const RowStreamStatus streamed =
          first.rows     ? TransformJpegRows(
                               input, output, 75, [&](int w, int h) { return first.rows(values(w, h)); }, recipe, keep)
          : first.window ? TransformJpegWindow(
                               input, output, 75, [&](int w, int h) { return first.window(values(w, h), w, h); },
                               recipe, keep)
                         : TransformJpegMapped(
                               input, output, 75, [&](int w, int h) { return first.sources(values(w, h), w, h); },
                               recipe, keep);
      if (streamed != RowStreamStatus::kNotStreamable) return StreamResult(streamed, input, output, err);
    }

    PictureMetadata metadata;
    const PixmapPtr picture = LoadPixmapFromFile(input, options.strip ? nullptr : &metadata);
    if (!picture) {
      err << "lumora-batch: cannot read the picture '" << input << "': " << LastFileError() << "\n";
      return kFileError;
    }
    // The filters read the decoded pixmap directly: the planes the program works on hold the same
    // pixels, and building them would cost more than some filters.
    std::string recipe;
    const PixmapPtr result = RunChain(chain, picture, &recipe);
    if (!result) {
      err << "lumora-batch: the filter gave no picture\n";
      return kFileError;
    }
    if (!SaveResult(result, output, format, recipe, &metadata, options)) {
      err << "lumora-batch: cannot write '" << output << "': " << LastFileError() << "\n";
      return kFileError;
    }
    return kDone;
  } catch (const BatchError& e) {
    err << "lumora-batch: " << e.what() << "\n";
    return e.status;
  }
}

struct FileJob {
  std::string input, output, format;
};

// How a run takes its inputs and reports on them, beyond the words of the command.
struct RunOptions {
  std::optional<std::string> filesFrom;
  bool nulSeparated = false;  // -0
  std::optional<Shard> shard;
  bool json = false;  // --progress=json
  bool noClobber = false;
  WriteOptions write;  // not a list's option: any() leaves it out
  bool any() const { return filesFrom || nulSeparated || shard || json || noClobber; }
};

// Takes args[i] (and its value) when it is one of RunOptions'. 1 taken, 0 not one of them, -1 a
// bad one (its message written).
int TakeRunOption(const std::vector<std::string>& args, size_t& i, RunOptions& o, std::ostream& err) {
  const std::string& a = args[i];
  bool* flag = a == "-0" ? &o.nulSeparated : a == "--no-clobber" ? &o.noClobber : a == "--progress=json" ? &o.json : nullptr;
  if (flag) {
    *flag = true;
    return 1;
  }
  if (a.rfind("--progress", 0) == 0) {
    err << "lumora-batch: --progress takes one form, --progress=json\n";
    return -1;
  }
  if (a != "--files-from" && a != "--shard") return 0;
  if (i + 1 == args.size() || (a == "--files-from" ? o.filesFrom.has_value() : o.shard.has_value())) {
    err << kUsage;
    return -1;
  }
  const std::string& value = args[++i];
  if (a == "--files-from") {
    o.filesFrom = value;
  } else if (!(o.shard = ParseShard(value))) {
    err << "lumora-batch: --shard takes K/N, whole numbers with 1 <= K <= N (for example 2/8), not '" << value
        << "'\n";
    return -1;
  }
  return 1;
}

// True when something is at `path`, also a link to nothing.
bool PathTaken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The messages of a file that failed, as one line without the program's name.
std::string ErrorText(const std::string& messages) {
  std::string text;
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("lumora-batch: ", 0) == 0) line.erase(0, 14);
    if (!line.empty()) text += (text.empty() ? "" : "; ") + line;
  }
  return text;
}

struct JobResult {
  int status;  // ProcessFile's, 0 when skipped
  FileOutcome outcome;
  double seconds;
  std::string messages;
};

// One file of a run: left alone when --no-clobber finds its output, else processed.
JobResult RunJob(const Chain& chain, const FileJob& job, const RunOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  if (o.noClobber && PathTaken(job.output)) return {kDone, FileOutcome::kSkipped, 0.0, ""};
  std::ostringstream messages;
  const int status = ProcessFile(chain, job.input, job.output, job.format, o.write, messages);
  return {status, status == kDone ? FileOutcome::kWritten : FileOutcome::kFailed,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), messages.str()};
}

// What a finished file leaves on `err`: its JSON line, or else its messages.
void ReportJob(const FileJob& job, const JobResult& r, const RunOptions& o, std::ostream& err) {
  if (o.json)
    err << ProgressJson(job.input, job.output, r.outcome, r.seconds, ErrorText(r.messages)) << std::flush;
  else
    err << r.messages;
}

// Where each input goes in `dir`; an error when two would meet or one would replace its input.
ParseError PlanFiles(const std::vector<std::string>& inputs, const std::string& dir,
                     const std::optional<std::string>& format, std::vector<FileJob>& jobs) {
  std::map<std::string, std::string> taken;  // output -> input
  for (const std::string& input : inputs) {
    const fs::path in(input);
    const std::optional<std::string> own = OutputFormat(input);
    FileJob job{input, "", format ? *format : own.value_or("png")};
    std::string name = in.stem().string();
    if (!format && own)
      name += in.extension().string();
    else
      name += FormatExtension(job.format);
    job.output = (fs::path(dir) / name).string();
    auto [at, fresh] = taken.emplace(job.output, input);
    if (!fresh) return "'" + at->second + "' and '" + input + "' would both be written to '" + job.output + "'";
    std::error_code e1, e2;
    if (fs::weakly_canonical(in, e1) == fs::weakly_canonical(job.output, e2) && !e1 && !e2)
      return "'" + input + "' would be overwritten by its own result; choose another folder";
    jobs.push_back(std::move(job));
  }
  return std::nullopt;
}

// The progress line on a terminal: files done of all, the file started last, the time left.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, bool shown, size_t total)
      : err_(err), shown_(shown), total_(total), start_(std::chrono::steady_clock::now()) {}
  void Started(const std::string& file) {
    current_ = fs::path(file).filename().string();
    Show();
  }
  void Finished() {
    ++done_;
    Show();
  }
  void Clear() {
    if (shown_) err_ << "\r\033[K" << std::flush;
  }

 private:
  void Show() {
    if (!shown_) return;
    std::ostringstream line;
    line << "\r\033[K[" << done_ << "/" << total_ << "] " << current_;
    if (done_ > 0 && done_ < total_) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      line << ", about " << int(std::ceil(elapsed / double(done_) * double(total_ - done_))) << " s left";
    }
    err_ << line.str() << std::flush;
  }

  std::ostream& err_;
  bool shown_;
  size_t total_, done_ = 0;
  std::string current_;
  std::chrono::steady_clock::time_point start_;
};

int RunMany(const Chain& chain, const std::vector<std::string>& inputs, const std::string& dir,
            const std::optional<std::string>& format, const RunOptions& options, std::ostream& out,
            std::ostream& err, bool terminal) {
  std::vector<FileJob> jobs;
  // The whole list is planned on every machine, so that each refuses the same clashes.
  if (auto error = PlanFiles(inputs, dir, format, jobs)) {
    err << "lumora-batch: " << *error << "\n";
    return kUsageError;
  }
  if (options.shard) {
    const ShardRange part = ShardOf(*options.shard, jobs.size());
    jobs.erase(jobs.begin() + long(part.last), jobs.end());
    jobs.erase(jobs.begin(), jobs.begin() + long(part.first));
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir)) {
    err << "lumora-batch: cannot make the folder '" << dir << "'\n";
    return kFileError;
  }
  // Decoding and encoding run on one thread each; two files at once keep both cores busy while
  // each filter still spreads over all of them.
  std::mutex lock;
  std::atomic<size_t> next{0};
  std::vector<std::string> failed;
  size_t skipped = 0;
  ProgressLine progress(err, terminal && !options.json, jobs.size());
  auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      {
        std::lock_guard<std::mutex> hold(lock);
        progress.Started(jobs[i].input);
      }
      const JobResult r = RunJob(chain, jobs[i], options);
      std::lock_guard<std::mutex> hold(lock);
      if (r.outcome == FileOutcome::kFailed) failed.push_back(jobs[i].input);
      skipped += r.outcome == FileOutcome::kSkipped;
      if (options.json || r.outcome == FileOutcome::kFailed) {
        progress.Clear();
        ReportJob(jobs[i], r, options, err);
      }
      progress.Finished();
    }
  };
  const int workers = std::min(WorkerCount(0), int(jobs.size()));
  std::vector<std::thread> threads;
  for (int t = 1; t < workers; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  progress.Clear();

  const size_t written = jobs.size() - failed.size() - skipped;
  // With JSON lines on standard error the summary goes to standard output, failed or not.
  std::ostream& summary = failed.empty() || options.json ? out : err;
  summary << "lumora-batch: " << written << " of " << jobs.size() << " pictures written to '" << dir << "'";
  if (skipped) summary << ", " << skipped << " already there";
  if (failed.empty()) {
    summary << "\n";
    return kDone;
  }
  std::sort(failed.begin(), failed.end());
  summary << "; failed:";
  for (const std::string& f : failed) summary << " '" << f << "'";
  summary << "\n";
  return kFileError;
}

// The options that only make sense with a list of inputs; an error text, or nothing.
ParseError CheckRunOptions(const RunOptions& o, bool many) {
  if (o.nulSeparated && !o.filesFrom) return "-0 goes with --files-from";
  if ((o.filesFrom || o.shard) && !many) return "--files-from and --shard go with -o DIR";
  return std::nullopt;
}

// One input to one output, with --no-clobber and --progress=json as for many.
int RunOne(const Chain& chain, const FileJob& job, const RunOptions& options, std::ostream& err) {
  const JobResult r = RunJob(chain, job, options);
  ReportJob(job, r, options, err);
  return r.status;
}

// A parameter word: name=value with a name of lower-case letters, digits and '-'.
bool IsParamWord(const std::string& w) {
  const size_t eq = w.find('=');
  return eq != std::string::npos && eq > 0 &&
         std::all_of(w.begin(), w.begin() + long(eq), [](char c) {
           return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-';
         });
}

// The recipe of --recipe: the line a picture file carries, or the text itself. Text that names
// a file (a picture's name or a path, without the '=' or '|' of a step) that cannot be read is
// refused with the reason, not read as a recipe.
ParseError RecipeFrom(const std::string& source, Chain& chain) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  const bool fileName = (OutputFormat(source) || source.find('/') != std::string::npos) &&
                        source.find_first_of(" =|") == std::string::npos;
  if (fs::is_regular_file(status) || (fileName && fs::exists(status))) {
    const std::string text = ReadPictureRecipe(source);
    if (!LastFileError().empty())
      return "cannot read the recipe of " + ShownPath(source) + ": " + LastFileError();
    if (text.empty()) return ShownPath(source) + " carries no lumora-batch recipe";
    return ParseRecipe(text, chain);
  }
  if (fileName) return "cannot read the recipe of " + ShownPath(source) + ": " + ec.message();
  return ParseRecipe(source, chain);
}
}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool terminal) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Help(args, out, err);
  std::vector<std::string> words;
  std::optional<std::string> dir, format, recipe;
  RunOptions runOptions;
  bool sheet = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--strip" || a == "--lossless") {
      (a == "--strip" ? runOptions.write.strip : runOptions.write.lossless) = true;
      continue;
    }
    std::optional<std::string>* option = a == "-o" ? &dir : a == "--format" ? &format : a == "--recipe" ? &recipe : nullptr;
    if (const int taken = TakeRunOption(args, i, runOptions, err)) {
      if (taken < 0) return kUsageError;
    } else if (a == "--contact-sheet") {
      sheet = true;
    } else if (option) {
      if (i + 1 == args.size() || option->has_value()) {
        err << kUsage;
        return kUsageError;
      }
      *option = args[++i];
    } else {
      words.push_back(a);
    }
  }
  if (format) {
    *format = Lower(*format);
    if (*format == "jpg") *format = "jpeg";
    if (*format == "tif") *format = "tiff";
    if (!dir || (*format != "png" && *format != "jpeg" && *format != "webp" && *format != "tiff")) {
      err << "lumora-batch: --format takes png, jpeg, webp or tiff and goes with -o DIR\n";
      return kUsageError;
    }
  }
  if (runOptions.write.lossless && format == "jpeg") {
    err << "lumora-batch: --lossless is for WebP; JPEG is always lossy\n";
    return kUsageError;
  }

  if (auto error = CheckRunOptions(runOptions, dir.has_value())) {
    err << "lumora-batch: " << *error << "\n";
    return kUsageError;
  }
  if (sheet) {
    if (recipe || dir || runOptions.any() || words.size() != 2) {
      err << kUsage;
      return kUsageError;
    }
    return ContactSheet(words[0], words[1], err);
  }

  Chain chain;
  std::vector<std::string> files;
  ParseError error;
  if (recipe) {
    error = RecipeFrom(*recipe, chain);
    files = words;
  } else if (dir) {
    // The inputs follow the last '|' or parameter word, or else the filter name.
    size_t last = 0;
    for (size_t i = 0; i < words.size(); ++i)
      if (words[i] == "|" || IsParamWord(words[i])) last = i;
    if (!words.empty() && words[last] == "|") last = words.size();  // a chain ending in '|'
    const size_t end = std::min(last + 1, words.size());
    files.assign(words.begin() + long(end), words.end());
    error = ParseChain({words.begin(), words.begin() + long(end)}, chain);
  } else {
    if (words.size() < 3) {
      err << kUsage;
      return kUsageError;
    }
    files.assign(words.end() - 2, words.end());
    error = ParseChain({words.begin(), words.end() - 2}, chain);
  }
  if (error) {
    err << "lumora-batch: " << *error << "\n";
    return kUsageError;
  }
  if ((files.empty() && !runOptions.filesFrom) || (!dir && files.size() != 2)) {
    err << kUsage;
    return kUsageError;
  }
  if (runOptions.filesFrom) {
    std::vector<std::string> listed;
    if (auto error = ReadPathList(*runOptions.filesFrom, runOptions.nulSeparated, listed)) {
      err << "lumora-batch: cannot read the list '" << *runOptions.filesFrom << "': " << *error << "\n";
      return kUsageError;
    }
    files.insert(files.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
  }
  if (dir) return RunMany(chain, files, *dir, format, runOptions, out, err, terminal);

  const std::string& output = files[1];
  const std::optional<std::string> outputFormat = OutputFormat(output);
  if (!outputFormat) {
    err << "lumora-batch: cannot tell the format of '" << output
        << "': the output must end in .png, .jpg, .jpeg, .webp, .tif or .tiff\n";
    return kUsageError;
  }
  if (runOptions.write.lossless && *outputFormat == "jpeg") {
    err << "lumora-batch: --lossless is for WebP; JPEG is always lossy\n";
    return kUsageError;
  }
  return RunOne(chain, {files[0], output, *outputFormat}, runOptions, err);
}
