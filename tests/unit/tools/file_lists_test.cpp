// lumora-batch over long lists and many machines: lists of paths, shards, --no-clobber and the
// JSON progress lines.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "codec/picture_files.h"
#include "tests/batch_support.h"
#include "tools/file_lists.h"
#include "tests/batch_support.h"

namespace fs = std::filesystem;

namespace {

// For every list length and part count, walks parts 1..N and checks that each part starts where
// the previous one ended, that each size is count/n or count/n+1, and that the last part ends at
// count; 10 pictures over 3 parts, for example, give parts of 3 or 4.
TEST(Shards, PartsAreConsecutiveEvenAndCoverTheListOnce) {
  for (size_t count : {0, 1, 2, 3, 7, 10, 101}) {
    for (size_t n : {1, 2, 3, 7, 16}) {
      size_t next = 0;
      for (size_t k = 1; k <= n; ++k) {
        const ShardRange r = ShardOf({k, n}, count);
        EXPECT_EQ(r.first, next) << k << "/" << n << " of " << count;
        EXPECT_LE(r.first, r.last);
        const size_t size = r.last - r.first;
        EXPECT_TRUE(size == count / n || size == count / n + 1) << k << "/" << n << " of " << count << ": " << size;
        next = r.last;
      }
      EXPECT_EQ(next, count) << n;
    }
  }
  // No overflow where K times the count passes 64 bits.
  const ShardRange last = ShardOf({999999999, 999999999}, size_t(1) << 40);
  EXPECT_EQ(last.last, size_t(1) << 40);
  EXPECT_LT(last.first, last.last);
}

TEST(Shards, OnlyWholeNumbersWithKFromOneToN) {
  const struct {
    const char* text;
    // A k of zero marks text that ParseShard must refuse; n is then not checked.
    size_t k, n;  // 0: refused
  } cases[] = {
      {"1/1", 1, 1}, {"3/8", 3, 8}, {"08/10", 8, 10}, {"999999999/999999999", 999999999, 999999999},
      {"0/3", 0, 0}, {"4/3", 0, 0}, {"1/0", 0, 0}, {"-1/3", 0, 0}, {"+1/3", 0, 0}, {" 1/3", 0, 0},
      {"1/3 ", 0, 0}, {"1/3x", 0, 0}, {"1.5/3", 0, 0}, {"1/", 0, 0}, {"/3", 0, 0}, {"1//3", 0, 0},
      {"1/3/4", 0, 0}, {"13", 0, 0}, {"", 0, 0}, {"1/1234567890", 0, 0},
  };
  // Only plain digits pass: no sign, space, fraction or extra slash, and k must lie in 1..n;
  // leading zeros are accepted ('08/10'), and '1/1234567890' is refused although 999999999 is
  // accepted.
  for (const auto& c : cases) {
    const std::optional<Shard> s = ParseShard(c.text);
    EXPECT_EQ(s.has_value(), c.k != 0) << "'" << c.text << "'";
    if (s && c.k) {
      EXPECT_EQ(s->k, c.k) << c.text;
      EXPECT_EQ(s->n, c.n) << c.text;
    }
  }
}

TEST(PathLists, LinesOrNulSeparatedTakenAsTheyStand) {
  using V = std::vector<std::string>;
  // Newline mode drops empty lines but keeps spaces, backslashes and a trailing carriage return as
  // part of a path.
  EXPECT_EQ(SplitPathList("a.jpg\n\nb c.png\n", false), (V{"a.jpg", "b c.png"}));
  EXPECT_EQ(SplitPathList(" lead\\ing \r\nlast", false), (V{" lead\\ing \r", "last"}));
  // The explicit length 20 keeps the embedded NULs at which a C string literal would end; in NUL
  // mode a path may contain a newline.
  EXPECT_EQ(SplitPathList(std::string("new\nline.jpg\0\0z.png\0", 20), true), (V{"new\nline.jpg", "z.png"}));
  EXPECT_EQ(SplitPathList("", false), V{});
  // Input made only of separators yields no paths at all.
  EXPECT_EQ(SplitPathList("\n\n", false), V{});
}

TEST(JsonStrings, EscapeControlsAndCarryBytesThatAreNotUtf8) {
  const struct {
    std::string bytes, json;
  } cases[] = {
      {"plain/path.jpg", R"("plain/path.jpg")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"t\tn\nr\r", R"("t\tn\nr\r")"},
      {std::string("\x01\x1b[2J\x7f", 6), R"("\u0001\u001b[2J\u007f")"},
      {"\xC2\x85\xC2\x9B\xC2\xA0", "\"\\u0085\\u009b\xC2\xA0\""},                 // C1 controls; NBSP kept
      {"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x93\xB7", "\"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x93\xB7\""},
      {"x\xFFy", R"("x\udcffy")"},                                                 // not UTF-8 at all
      {"\xC0\xAF", R"("\udcc0\udcaf")"},                                           // overlong '/'
      {"\xED\xA0\x80", R"("\udced\udca0\udc80")"},                                 // a surrogate
      {"\xF4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"},                       // past U+10FFFF
      {"\xE2\x82", R"("\udce2\udc82")"},                                           // cut short at the end
      {"\xE2\x82x", R"("\udce2\udc82x")"},                                         // cut short by ASCII
      {"\xC3\xBC\x80", "\"\xC3\xBC\\udc80\""},                                     // a stray continuation
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.bytes), c.json) << c.bytes;
}

// Seven solid PNGs p0.png .. p6.png in a per-process folder; Batch keeps the whole last run in
// last_, so a test can read its messages after checking the status.
class BatchLists : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("lumora_lists_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (int i = 0; i < 7; ++i) {
      PixmapPtr p = NewPixmap(6 + i, 5, kARGB32);
      // Each picture gets its own colour and a width of 6 + i, so the inputs differ from one
      // another.
      ClearPixels(p, 0xFF102030u + uint32_t(i) * 0x00112233u);
      names_.push_back("p0.png");
      // The name starts as 'p0.png' and its digit is replaced, giving p0.png .. p6.png.
      names_.back()[1] = char('0' + i);
      ASSERT_TRUE(SavePixmapAsPNG(p, Path(names_.back()), 5));
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  int Batch(const std::vector<std::string>& args) {
    last_ = RunBatchCommand(args);
    return last_.status;
  }

  // The file names in `folder`.
  std::set<std::string> Names(const std::string& folder) const {
    std::set<std::string> names;
    // A folder that does not exist yields an empty set rather than an error, so a part that wrote
    // nothing compares equal to the empty set.
    if (fs::is_directory(Path(folder)))
      for (const auto& e : fs::directory_iterator(Path(folder))) names.insert(e.path().filename().string());
    return names;
  }

  // A list file of the pictures' paths, `separator` between them.
  std::string List(char separator) const {
    std::string text;
    for (const std::string& n : names_) text += Path(n) + separator;
    // Binary mode writes the separator byte as given, NUL included; the list ends with one
    // separator after its last path.
    std::ofstream(Path("list.txt"), std::ios::binary) << text;
    return Path("list.txt");
  }

  fs::path dir_;
  std::vector<std::string> names_;
  BatchRun last_;
};

TEST_F(BatchLists, ShardsOfOneListWriteEveryPictureOnce) {
  // Both separator forms go through the same three parts; the NUL-separated list also needs -0.
  for (const char separator : {'\n', '\0'}) {
    const std::string list = List(separator);
    std::multiset<std::string> written;
    for (int k = 1; k <= 3; ++k) {
      // Each part and separator writes to its own folder, e.g. out2n or out20, so outputs of
      // different parts never mix.
      const std::string out = "out" + std::to_string(k) + (separator ? "n" : "0");
      std::vector<std::string> args = {"mirror-axis", "--files-from", list, "--shard", std::to_string(k) + "/3", "-o", Path(out)};
      if (!separator) args.push_back("-0");
      ASSERT_EQ(Batch(args), 0) << last_.err;
      for (const std::string& n : Names(out)) written.insert(n);
    }
    // A multiset catches a picture written by two parts as well as one written by none.
    EXPECT_EQ(written, std::multiset<std::string>(names_.begin(), names_.end()));
  }
  // Inputs on the command line come before the listed ones; more parts than files leaves some empty.
  fs::copy_file(Path("p0.png"), Path("first.png"));
  std::ofstream(Path("one.txt")) << Path("p1.png") << "\n";
  // first.png from the command line is entry 0 of a combined list of two, so part 1 of 2 holds it
  // alone.
  EXPECT_EQ(Batch({"mirror-axis", Path("first.png"), "--files-from", Path("one.txt"), "--shard", "1/2", "-o", Path("a")}), 0);
  EXPECT_EQ(Names("a"), std::set<std::string>{"first.png"});
  // One listed file over three parts leaves part 2 empty, and that empty part still exits with 0.
  EXPECT_EQ(Batch({"mirror-axis", "--files-from", Path("one.txt"), "--shard", "2/3", "-o", Path("b")}), 0);
  EXPECT_EQ(Names("b"), std::set<std::string>{});
  EXPECT_NE(last_.out.find("0 of 0 pictures written"), std::string::npos) << last_.out;
  // Clashes are found in the whole list, not only in one part.
  fs::create_directories(Path("sub"));
  fs::copy_file(Path("p6.png"), Path("sub/p6.png"));
  std::ofstream(Path("clash.txt")) << Path("p6.png") << "\n" << Path("sub/p6.png") << "\n";
  // Both paths end in p6.png and would land on c/p6.png; although part 1 of 2 holds only the
  // first, the run is refused with status 2.
  EXPECT_EQ(Batch({"mirror-axis", "--files-from", Path("clash.txt"), "--shard", "1/2", "-o", Path("c")}), 2);
  EXPECT_NE(last_.err.find("would both be written to"), std::string::npos) << last_.err;
}

TEST_F(BatchLists, NoClobberLeavesOutputsThatExistAndWritesTheRest) {
  fs::create_directories(Path("out"));
  std::ofstream(Path("out/p2.png")) << "from an earlier run";
  // A regular file and a dangling symlink both count as outputs that exist; the symlink must still
  // be there afterwards.
  fs::create_symlink("nowhere.png", Path("out/p3.png"));
  EXPECT_EQ(Batch({"swirl", "--files-from", List('\n'), "-o", Path("out"), "--no-clobber"}), 0) << last_.err;
  // Seven inputs minus the two outputs already there gives 5 written.
  EXPECT_NE(last_.out.find("5 of 7 pictures written to '" + Path("out") + "', 2 already there"), std::string::npos)
      << last_.out;
  std::ifstream kept(Path("out/p2.png"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "from an earlier run");
  EXPECT_TRUE(fs::is_symlink(Path("out/p3.png")));
  EXPECT_TRUE(LoadPixmap(Path("out/p4.png")));
  // One input to one output too; without the option the output is replaced.
  EXPECT_EQ(Batch({"swirl", Path("p0.png"), Path("out/p2.png"), "--no-clobber"}), 0);
  // With --no-clobber the one-to-one form also leaves the text file in place, so it still fails to
  // load as a picture.
  EXPECT_FALSE(LoadPixmap(Path("out/p2.png")));
  EXPECT_EQ(Batch({"swirl", Path("p0.png"), Path("out/p2.png")}), 0);
  EXPECT_TRUE(LoadPixmap(Path("out/p2.png")));
}

TEST_F(BatchLists, JsonProgressIsAllThatGoesToStandardError) {
  std::ofstream(Path("broken.png")) << "not a picture";
  fs::create_directories(Path("out"));
  std::ofstream(Path("out/p1.png")) << "kept";
  // p0 is written, p1 is skipped because out/p1.png exists, and broken.png fails to read; that one
  // failure makes the status 1.
  EXPECT_EQ(Batch({"swirl", Path("p0.png"), Path("p1.png"), Path("broken.png"), "-o", Path("out"), "--no-clobber",
                   "--progress=json"}),
            1);
  std::map<std::string, std::string> lines;  // path -> line
  std::istringstream err(last_.err);
  for (std::string line; std::getline(err, line);) {
    // Every line on standard error must be a single JSON object; any other message there fails the
    // test.
    ASSERT_TRUE(line.size() > 2 && line.front() == '{' && line.back() == '}') << line;
    // The path is cut from after the "path" key up to the next quote, which works because these
    // test paths contain no quote or escape.
    const size_t start = line.find("{\"path\":\"") + 9;
    lines[line.substr(start, line.find('"', start) - start)] = line;
  }
  // One progress line for each of the three inputs, keyed by path.
  ASSERT_EQ(lines.size(), 3u) << last_.err;
  EXPECT_NE(lines[Path("p0.png")].find("\"output\":\"" + Path("out/p0.png") + "\",\"status\":\"written\",\"seconds\":"),
            std::string::npos);
  // A written picture reports its error as JSON null rather than as an empty string.
  EXPECT_NE(lines[Path("p0.png")].find("\"error\":null}"), std::string::npos);
  EXPECT_NE(lines[Path("p1.png")].find("\"status\":\"skipped\""), std::string::npos);
  EXPECT_NE(lines[Path("broken.png")].find("\"status\":\"failed\""), std::string::npos);
  EXPECT_NE(lines[Path("broken.png")].find("\"error\":\"cannot read the picture '" + Path("broken.png") +
                                           "': not a picture it reads (JPEG, PNG, BMP, WebP, TIFF, HEIC or AVIF)\"}"),
            std::string::npos)
      << lines[Path("broken.png")];
  // The summary on standard output counts 1 written and 1 already there out of 3 and names the
  // input that failed.
  EXPECT_NE(last_.out.find("1 of 3 pictures written to '" + Path("out") + "', 1 already there; failed: '" +
                            Path("broken.png") + "'"),
            std::string::npos)
      << last_.out;
}

TEST_F(BatchLists, BadListOptionsAreRefusedBeforeAnyWork) {
  const std::string in = Path("p0.png"), out = Path("out"), list = List('\n');
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"swirl", "--shard", "0/3", in, "-o", out}, "--shard takes K/N"},
      {{"swirl", "--shard", "4/3", in, "-o", out}, "--shard takes K/N"},
      {{"swirl", "--shard", "1/3", in, Path("o.png")}, "go with -o DIR"},
      {{"swirl", "--files-from", list, in, Path("o.png")}, "go with -o DIR"},
      {{"swirl", "--files-from", list, "--files-from", list, "-o", out}, "Usage"},
      {{"swirl", "--files-from", Path("missing.txt"), "-o", out},
       "cannot read the list '" + Path("missing.txt") + "': No such file or directory"},
      {{"swirl", "--files-from", dir_.string(), "-o", out}, "Is a directory"},
      {{"swirl", "-0", in, "-o", out}, "-0 goes with --files-from"},
      {{"swirl", "--progress=xml", in, "-o", out}, "--progress takes one form"},
      {{"swirl", "--progress", in, "-o", out}, "--progress takes one form"},
      {{"swirl", "--shard"}, "Usage"},
      {{"--contact-sheet", in, Path("o.png"), "--no-clobber"}, "Usage"},
  };
  // Each refusal must give status 2, name its reason and create neither the output folder nor the
  // single output file, which shows that it came before any picture was processed.
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.args) shown += w + " ";
    EXPECT_EQ(Batch(c.args), 2) << shown;
    EXPECT_NE(last_.err.find(c.message), std::string::npos) << shown << "\n" << last_.err;
    EXPECT_FALSE(fs::exists(out)) << shown;
    EXPECT_FALSE(fs::exists(Path("o.png"))) << shown;
  }
}

// The list read from standard input, as find or GNU parallel hand it over.
TEST_F(BatchLists, ListFromStandardInput) {
  // The shell pipes NUL-separated paths into the program's standard input, which --files-from -
  // reads with -0.
  const BatchRun run = RunBatchProgram("mirror-axis --files-from - -0 -o " + Path("out"),
                                       "printf '%s\\0' " + Path("p5.png") + " " + Path("p6.png") + " | ");
  EXPECT_EQ(run.status, 0) << run.err;
  // Only the two piped pictures are written, under their own file names.
  EXPECT_EQ(Names("out"), (std::set<std::string>{"p5.png", "p6.png"}));
}

}  // namespace
