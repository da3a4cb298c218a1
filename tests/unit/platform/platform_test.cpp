// Platform state, headless backend, input, dialog routing, time, chance, files and process.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/backend.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

// Resetting on both sides stops a test from seeing the backend, input, seed or exit handlers left
// over by another test.
class PlatformCore : public ::testing::Test {
 protected:
  void SetUp() override { ResetPlatform(); }
  void TearDown() override { ResetPlatform(); }
};

// --- Chance and maths ----------------------------------------------------------------------

TEST_F(PlatformCore, RandomIntStaysInBoundsInEitherOrder) {
  // The cases cover swapped bounds, a single value, the full int range in both orders and a range
  // across zero.
  struct Case { int a, b; } cases[] = {{3, 7}, {7, 3}, {-5, -5}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-2, 1}};
  for (auto c : cases) {
    int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
      int v = RandomInt(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << " " << c.b;
      ASSERT_LE(v, hi) << c.a << " " << c.b;
      sawLo |= v == lo;
      sawHi |= v == hi;
    }
    // Only ranges of at most ten values must hit both ends in 2000 draws. The full int range would
    // almost never yield INT_MIN or INT_MAX. The difference is taken in int64_t because hi - lo
    // overflows int for {INT_MIN, INT_MAX}.
    if (int64_t(hi) - lo < 10) {
      EXPECT_TRUE(sawLo && sawHi) << "both ends reachable: " << c.a << " " << c.b;
    }
  }
}

// The generator is the minimal-standard one with multiplier 48271, which the standard library
// also provides; RandomInt over the full state range hands the state out unchanged (minus 1).
TEST_F(PlatformCore, RandomFollowsMinimalStandardGenerator) {
  std::minstd_rand reference(1);  // SeedRandom(0) starts from state 1
  // 0..2147483645 has 2147483646 values, one per generator state 1..2147483646, so each draw is
  // the state minus one. For example, the reference's first output 48271 must come back as 48270.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomInt(0, 2147483645), int(reference()) - 1) << i;

  // Each pair is either 0 against 1 or differs by exactly 2147483647, so the seeds within a pair
  // must lead to the same stream.
  struct Seed { int a, b; } same[] = {{0, 1}, {2147483647, 1}, {-1, 2147483646}, {INT_MIN, INT_MIN + 2147483647}};
  for (auto s : same) {
    SeedRandom(s.a);
    float x = RandomFloat(0, 1);
    SeedRandom(s.b);
    EXPECT_EQ(RandomFloat(0, 1), x) << s.a << " vs " << s.b;
  }
}

TEST_F(PlatformCore, RandomFloatStaysInHalfOpenRange) {
  // The third range is one float step wide, so 1.0f is its only legal result. The swapped second
  // pair checks that the upper bound is never returned.
  for (auto [a, b] : {std::pair{0.0f, 1.0f}, {5.0f, -5.0f}, {1.0f, std::nextafter(1.0f, 2.0f)}}) {
    float lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < 5000; ++i) {
      float v = RandomFloat(a, b);
      ASSERT_GE(v, lo);
      ASSERT_LT(v, hi);
    }
  }
  // An empty range returns its bound instead of obeying the half-open rule above.
  EXPECT_EQ(RandomFloat(2.5f, 2.5f), 2.5f);
}

TEST_F(PlatformCore, TruncToIntTowardZeroAndSaturating) {
  // Fractions truncate toward zero for both signs, magnitudes beyond int saturate, NaN gives 0 and
  // negative infinity gives INT_MIN.
  struct Case { double in; int out; } cases[] = {
      {2.9, 2}, {-2.9, -2}, {-0.5, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0}, {-INFINITY, INT_MIN}};
  for (auto c : cases) EXPECT_EQ(TruncToInt(c.in), c.out) << c.in;
}

TEST_F(PlatformCore, TrigWorksInDegrees) {
  EXPECT_NEAR(SinDeg(30), 0.5, 1e-12);
  EXPECT_NEAR(CosDeg(60), 0.5, 1e-12);
  EXPECT_NEAR(TanDeg(45), 1.0, 1e-12);
  // The expected angles show y comes first: (1, -1) lies in the second quadrant at 135 degrees,
  // and (-1, 0) points straight down at -90.
  EXPECT_NEAR(ATan2Deg(1, -1), 135.0, 1e-12);
  EXPECT_NEAR(ATan2Deg(-1, 0), -90.0, 1e-12);
}

// --- Headless backend, Flip and time -------------------------------------------------------

TEST_F(PlatformCore, FlipPresentsCanvasAndPacesVirtualTime) {
  HeadlessBackend* h = Headless();
  ASSERT_NE(h, nullptr);
  std::vector<std::pair<int, bool>> seen;
  // The flag tells frames presented by Flip apart from the event pump run inside WaitTick.
  h->onFrame = [&](int frame, InputState&, bool inPresent) { seen.push_back({frame, inPresent}); };
  Flip(-1);
  Flip(0);  // at once: no wait
  Flip(1);
  WaitTick(nullptr);  // still pumps events
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {3, true}, {4, false}}));
  EXPECT_EQ(h->frames, 4);
  EXPECT_EQ(MilliSecsNow(), 33);  // two paced frames of 16.67 ms
}

TEST_F(PlatformCore, RunawayLoopHitsFrameLimit) {
  // A cap of five frames turns an endless Flip loop into a runtime_error instead of a hung test.
  Headless()->maxFrames = 5;
  EXPECT_THROW({ for (;;) Flip(-1); }, std::runtime_error);
}

TEST_F(PlatformCore, WaitTickFollowsAbsoluteScheduleAndSkipsMissedTicks) {
  HeadlessBackend* h = Headless();
  h->nowMs = 1000;
  TickTimerPtr t = CreateTickTimer(60);
  ASSERT_TRUE(t);
  std::vector<int> times;
  for (int i = 0; i < 3; ++i) {
    // Reported times are the exact tick times rounded up to whole milliseconds, so tick 2 at
    // 1033.3 reads as 1034.
    WaitTick(t);
    times.push_back(MilliSecsNow());
  }
  h->nowMs += 100;  // the caller was busy: now 1150, exactly tick 9
  WaitTick(t);
  times.push_back(MilliSecsNow());
  WaitTick(t);
  times.push_back(MilliSecsNow());
  // Ticks at 1000 + n * 16.67 without drift from rounding; the late wait skips to the first tick
  // after now, tick 10 (1166.7).
  EXPECT_EQ(times, (std::vector<int>{1017, 1034, 1050, 1167, 1184}));
  // A rate of zero gives no timer.
  EXPECT_EQ(CreateTickTimer(0), nullptr);
}

TEST_F(PlatformCore, WindowAndTitleGoToBackend) {
  SetAppTitle("Lumora 1.2");
  EXPECT_TRUE(OpenGraphicsWindow(800, 600, 0, 60, 0));
  EXPECT_TRUE(Headless()->windowOpen);
  EXPECT_EQ(Headless()->title, "Lumora 1.2");
  // A title change after the window is open still reaches the backend, and AppTitle reads it back.
  SetAppTitle("Anders");
  EXPECT_EQ(Headless()->title, "Anders");
  EXPECT_EQ(AppTitle(), "Anders");
}

TEST_F(PlatformCore, ResetPlatformGivesFreshStateAndBackend) {
  HeadlessBackend* before = Headless();
  before->frames = 7;
  CurrentInput().key[kKeySpace] = true;
  SeedRandom(99);
  RegisterAtExit([] {});
  ResetPlatform();
  // Headless() is asked again because the reset replaces the backend, and the old pointer is not
  // used afterwards.
  EXPECT_EQ(Headless()->frames, 0);
  EXPECT_FALSE(KeyIsDown(kKeySpace));
  std::minstd_rand reference(1);
  // The reset also restores the start state of 1, so the first draw matches a freshly seeded
  // reference.
  EXPECT_EQ(RandomInt(0, 2147483645), int(reference()) - 1);
  EXPECT_THROW(EndProgram(), ProgramEnded);  // no handler left to run
}

// --- Input ---------------------------------------------------------------------------------

TEST_F(PlatformCore, InputReadsStateAndFlushes) {
  // Fields of the live input state are written directly instead of arriving as events.
  InputState& in = CurrentInput();
  in.mouseX = 12, in.mouseY = 34, in.wheel = -3;
  in.button[1] = in.button[2] = true;
  in.key[kKeyLCtrl] = true;
  in.chars = {'a', 'b'};
  in.closeRequested = true;

  EXPECT_EQ(MouseXPos(), 12);
  EXPECT_EQ(MouseYPos(), 34);
  EXPECT_EQ(MouseWheelPos(), -3);
  EXPECT_TRUE(MouseButtonDown(1));
  EXPECT_TRUE(MouseButtonDown(2));
  EXPECT_TRUE(KeyIsDown(kKeyLCtrl));
  // Out-of-range buttons and key codes read as not pressed. Buttons 0 and 3 reading false while 1
  // and 2 are held shows buttons count from 1.
  for (int bad : {-1, 0, 3, 256, INT_MAX}) {
    EXPECT_FALSE(MouseButtonDown(bad)) << bad;
    EXPECT_FALSE(KeyIsDown(bad == 0 ? -7 : bad)) << bad;
  }
  // Characters leave the queue from the front, so 'a' comes before the pending 'b'.
  EXPECT_EQ(NextChar(), 'a');
  // Reading the close request clears it.
  EXPECT_TRUE(CloseRequested());
  EXPECT_FALSE(CloseRequested()) << "reported once";

  // The keyboard flush clears keys and the queued 'b'. The mouse flush then clears buttons and
  // wheel but keeps the position.
  FlushKeyboard();
  EXPECT_FALSE(KeyIsDown(kKeyLCtrl));
  EXPECT_EQ(NextChar(), 0);
  EXPECT_TRUE(MouseButtonDown(1)) << "keyboard flush leaves the mouse";
  FlushMouseButtons();
  EXPECT_FALSE(MouseButtonDown(1));
  EXPECT_EQ(MouseWheelPos(), 0);
  EXPECT_EQ(MouseXPos(), 12);

  MoveMouse(300, 200);
  EXPECT_EQ(MouseXPos(), 300);
  EXPECT_EQ(MouseYPos(), 200);
}

// --- Dialogs -------------------------------------------------------------------------------

TEST_F(PlatformCore, DialogsAnswerFromScriptAndForgetHeldInput) {
  HeadlessBackend* h = Headless();
  // Each dialog takes the next scripted answer. Once the script is empty, Confirm gives false and
  // RequestFile gives an empty string.
  h->confirmAnswers = {true};
  h->fileAnswers = {"/tmp/a.png"};
  auto hold = [] {
    CurrentInput().key[kKeyEnter] = true;
    CurrentInput().button[1] = true;
  };
  auto released = [] { return !KeyIsDown(kKeyEnter) && !MouseButtonDown(1); };

  // Every dialog must clear held keys and buttons, so nothing pressed before it still reads as
  // down afterwards.
  hold();
  Notify("Hallo");
  EXPECT_TRUE(released());
  hold();
  EXPECT_TRUE(Confirm("Wirklich beenden?"));
  EXPECT_TRUE(released());
  EXPECT_FALSE(Confirm("Noch einmal?")) << "an empty script answers no";
  hold();
  EXPECT_EQ(RequestFile("Bild laden", "Bilder:jpg,png,bmp;", false, ""), "/tmp/a.png");
  EXPECT_TRUE(released());
  EXPECT_EQ(RequestFile("Bild speichern", "Bilder:jpg,png", true, ""), "");

  // The backend logs each dialog's text in call order, including those answered from an empty
  // script.
  EXPECT_EQ(h->notifications, std::vector<std::string>{"Hallo"});
  EXPECT_EQ(h->confirmations, (std::vector<std::string>{"Wirklich beenden?", "Noch einmal?"}));
  EXPECT_EQ(h->fileRequests, (std::vector<std::string>{"Bild laden", "Bild speichern"}));
}

// --- Process -------------------------------------------------------------------------------

TEST_F(PlatformCore, EndProgramRunsHandlersOnceLastFirst) {
  // Handlers run last-registered first, and the nested EndProgram in handler 2 does not restart
  // them. The outer call must end by throwing ProgramEnded with status 0, never by returning.
  std::vector<int> order;
  RegisterAtExit([&] { order.push_back(1); });
  RegisterAtExit([&] {
    order.push_back(2);
    EndProgram();  // ending again from a handler must not start over
  });
  RegisterAtExit([&] { order.push_back(3); });
  try {
    EndProgram();
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

TEST_F(PlatformCore, ProgramArgsSkipProgramName) {
  // The strings are writable arrays to match argv's char*. "x y" shows that an argument is kept
  // whole, not split at blanks.
  char a0[] = "lumora", a1[] = "bild.jpg", a2[] = "x y";
  char* argv[] = {a0, a1, a2, nullptr};
  SetProgramArgs(3, argv);
  EXPECT_EQ(ProgramArgs(), (std::vector<std::string>{"bild.jpg", "x y"}));
  // A count of 1 covers only the program name, which leaves no arguments.
  SetProgramArgs(1, argv);
  EXPECT_TRUE(ProgramArgs().empty());
}

// --- Files ---------------------------------------------------------------------------------

class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps parallel runs apart, and TearDown removes the folder
    // with its contents.
    dir = fs::temp_directory_path() / ("lumora_files_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(PlatformFiles, IntsAreLittleEndianOnDisk) {
  std::string path = (dir / "ints.bin").string();
  StreamPtr w = OpenFileForWrite(path);
  ASSERT_TRUE(w);
  // 0x01020304 exposes byte order, while -2 and INT32_MIN exercise the sign bit.
  for (int32_t v : {0x01020304, -2, INT32_MIN}) EXPECT_TRUE(WriteInt(w, v));
  EXPECT_EQ(StreamSize(w), 12u);
  EXPECT_TRUE(Close(w));
  EXPECT_FALSE(Close(w)) << "already closed";

  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // 0x01020304 lands as 04 03 02 01, -2 as FE FF FF FF and INT32_MIN as 00 00 00 80.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}));

  StreamPtr r = OpenFileForRead(path);
  ASSERT_TRUE(r);
  EXPECT_EQ(StreamSize(r), 12u);
  int32_t v = 0;
  for (int32_t expected : {0x01020304, -2, INT32_MIN}) {
    ASSERT_TRUE(ReadInt(r, v));
    EXPECT_EQ(v, expected);
  }
  EXPECT_FALSE(ReadInt(r, v)) << "end of file";
  EXPECT_TRUE(Close(r));
}

TEST_F(PlatformFiles, ShortIntAndMissingFilesFail) {
  std::string path = (dir / "short.bin").string();
  // The temporary stream writes two bytes and is closed at the end of the statement, before the
  // read opens the file.
  std::ofstream(path, std::ios::binary) << "ab";
  StreamPtr r = OpenFileForRead(path);
  int32_t v = 0;
  EXPECT_FALSE(ReadInt(r, v)) << "two bytes are not an int";
  EXPECT_EQ(OpenFileForRead((dir / "missing").string()), nullptr);
  EXPECT_EQ(OpenFileForRead(dir.string()), nullptr) << "a folder is not a file";
  // Writing fails when the parent folder does not exist.
  EXPECT_EQ(OpenFileForWrite((dir / "missing" / "x").string()), nullptr);
  // Null streams fail every operation.
  EXPECT_FALSE(ReadInt(nullptr, v));
  EXPECT_FALSE(WriteInt(nullptr, 1));
  EXPECT_FALSE(Close(nullptr));
}

// Buffered writes to a full disk (here: a file size limit of nothing) only fail when flushed;
// Close must say so.
TEST_F(PlatformFiles, CloseReportsFailedFlush) {
  StreamPtr w = OpenFileForWrite((dir / "full").string());
  ASSERT_TRUE(w);
  // The write only fills a buffer, so it succeeds before the limit is set.
  EXPECT_TRUE(WriteInt(w, 42));
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring it
  // makes the flush fail with an error instead.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &none);
  const bool closed = Close(w);
  // The limit and handler are restored before any check, so later tests and TearDown can write
  // normally.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(closed);
  // A failed Close also leaves no partial file behind.
  EXPECT_FALSE(fs::exists(dir / "full"));
}

TEST_F(PlatformFiles, FileKindAndAbsolutePath) {
  std::ofstream(dir / "f.txt") << "x";
  // FileKind reports 1 for a file, 2 for a folder and 0 for anything else, the empty path
  // included.
  EXPECT_EQ(FileKind((dir / "f.txt").string()), 1);
  EXPECT_EQ(FileKind(dir.string()), 2);
  EXPECT_EQ(FileKind((dir / "nope").string()), 0);
  EXPECT_EQ(FileKind(""), 0);

  fs::path old = fs::current_path();
  fs::current_path(dir);
  // The folder is canonicalized because the temporary directory may be reached through a symbolic
  // link, which AbsolutePath resolves.
  EXPECT_EQ(AbsolutePath("f.txt"), (fs::canonical(dir) / "f.txt").string());
  EXPECT_EQ(AbsolutePath("sub/../f.txt"), (fs::canonical(dir) / "f.txt").string());
  fs::current_path(old);
  // An absolute path to nothing comes back unchanged, so AbsolutePath does not require the path to
  // exist.
  EXPECT_EQ(AbsolutePath("/a/b"), "/a/b");
}
