/*
 * Builds the table of filters that the batch command line offers, and the functions that apply
 * them. Each filter has a name, a help text and its parameters, with ranges and start values that
 * may depend on the picture size. It also has a whole-picture run that turns the decoded picture
 * and the parameter values into a new pixmap. Colour filters also give a row transform and pixel
 * manipulation gives a row window. Most distortions also give their source indices, so work can
 * start before the whole picture is there. The distortions are written once as generic maker
 * lambdas: instantiated over the picture they render, and over NoPicture they only report which
 * picture pixel each output pixel reads. BatchFilters builds the table once, on its first call,
 * and FindBatchFilter looks a filter up by its exact name.
 */
#include "tools/batch_filters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "filters/axis_distortion.h"
#include "filters/color_reduction.h"
#include "filters/colour_filter.h"
#include "filters/concentric.h"
#include "filters/double_swirl.h"
#include "filters/mirror_axis.h"
#include "filters/partial_toning.h"
#include "filters/perspective.h"
#include "filters/pixel_manipulation.h"
#include "filters/rgb_permutation.h"
#include "filters/rotation_mirror.h"
#include "filters/swirl.h"
#include "filters/texture.h"
#include "platform/platform.h"

namespace {
// The min and max of every centre-like parameter in the table (centerx, centery, leftx, rightx,
// and the toning centre). 1e6 each way still fits an int, so the int() casts in the makers do not
// overflow.
constexpr double kCentreLimit = 1e6;  // the centre may leave the picture, as Ctrl+drag allows

// The start is maxX / 2 in integer division, taken before the conversion to double: width 100
// (maxX 99) gives 49, width 101 (maxX 100) gives 50.
BatchParam CentreX() {
  BatchParam p{"centerx", "centre x in picture pixels", true, -kCentreLimit, kCentreLimit,
               [](int maxX, int) { return double(maxX / 2); }};
  p.defaultText = "the middle column, (width - 1) / 2";
  p.axis = BatchAxis::kX;
  return p;
}
// The row counterpart of CentreX: height 480 (maxY 479) gives the start 239.
BatchParam CentreY() {
  BatchParam p{"centery", "centre y in picture pixels", true, -kCentreLimit, kCentreLimit,
               [](int, int maxY) { return double(maxY / 2); }};
  p.defaultText = "the middle row, (height - 1) / 2";
  p.axis = BatchAxis::kY;
  return p;
}

// A whole-number step from 1 to 256 that starts at 1. The help text is joined from std::string
// pieces because `channel` is a plain C string.
BatchParam StepParam(const char* name, const char* channel) {
  return {name, std::string("width of the ") + channel + " bands in values (1: unchanged, 256: one band)",
          true, 1, 256, [](int, int) { return 1.0; }};
}
// The value is not marked whole, and RGBPermutationOf passes it on as a float into p.invert. The
// start is 0.
BatchParam InvertParam(const char* name, const char* channel) {
  return {name, std::string("inversion of the input ") + channel + " (0: unchanged, 1: inverted)",
          false, 0, 1, [](int, int) { return 0.0; }};
}
// Has no start function, so the value is present only when given; RGBPermutationOf tests for it
// with count(). The range is exactly that of a 32-bit int, so the int() cast there stays in range.
BatchParam RandomParam() {
  BatchParam p{"random",
               "the dialog's random setting drawn after seeding the generator with this number "
               "(replaces the colours and inversions)",
               true, -2147483648.0, 2147483647.0};
  p.defaultText = "none";
  return p;
}

// The pixmap of a pure pixel function over the whole picture, on all hardware threads.
template <class PixelFn>
PixmapPtr Render(const PixmapView& picture, PixelFn&& pixel) {
  // Default render options except that no planes are replaced. Anything RenderFull returns besides
  // the pixmap is dropped.
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  return RenderFull(picture.maxX, picture.maxY, pixel, options).pixmap;
}

// The mapping is built once from the three values. The pixel lambda captures it and the picture by
// reference, which holds because Render has returned before they go out of scope.
PixmapPtr RunMirrorAxis(const PixmapView& picture, const BatchValues& v) {
  const MirrorAxisParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("angle"))};
  const MirrorAxisMapping m = MakeMirrorAxisMapping(p, picture.maxX, picture.maxY);
  return Render(picture, [&](int x, int y) { return MirrorAxisColour(m, picture, float(x), float(y)); });
}

// The pixmap of a colour filter: colour(x, y, argb) of every pixel, rows on all hardware threads.
template <class ColourFn>
PixmapPtr RenderColours(const PixmapView& picture, const ColourFn& colour) {
  // One ARGB32 pixmap of the picture's size. A failed allocation comes back null and is returned
  // unchanged, before any work starts.
  PixmapPtr out = NewPixmapToFill(picture.maxX + 1, picture.maxY + 1, kARGB32);
  if (!out) return out;
  // Rows are handed out in chunks of 16. Each worker owns its rows of `out`, so no two threads
  // write the same memory.
  ForEachChunk(picture.maxY + 1, 16, WorkerCount(0), [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      // The row offset is computed in size_t: a 50000 × 50000 picture has more pixels than an int
      // can count.
      uint32_t* row = out->px.data() + size_t(y) * size_t(out->w);
      // Copying the source row first lets ColourRow transform it in place, so the colour function
      // sees each original pixel.
      for (int x = 0; x <= picture.maxX; ++x) row[x] = picture.ARGB({x, y});
      ColourRow(colour, y, row, picture.maxX + 1);
    }
  });
  return out;
}

// The row form of a colour filter: the same function along the row.
template <class ColourFn>
RowTransform ColourRows(ColourFn colour) {
  // The colour function is copied into the closure, so the row transform lives on after the values
  // it was built from are gone. The caller supplies each row and its width.
  return [colour](int y, uint32_t* row, int w) { ColourRow(colour, y, row, w); };
}

// The steps are truncated to int. The offset stays a fraction of a band's width.
ColorReductionColour ColorReductionOf(const BatchValues& v) {
  const std::array<int, 3> steps = {int(v.at("red-step")), int(v.at("green-step")), int(v.at("blue-step"))};
  return MakeColorReductionColour(MakeColorReduction(steps, float(v.at("offset"))));
}

// With "random" given, the colours and inversions are ignored. The seed must be set before
// RandomRGBPermutation draws, so that the same number always gives the same setting.
RGBPermutationParams RGBPermutationOf(const BatchValues& v) {
  if (v.count("random")) {
    SeedRandom(int(v.at("random")));
    return RandomRGBPermutation();
  }
  RGBPermutationParams p;
  const char* colours[3] = {"red", "green", "blue"};
  // k runs over the output channels: colour k holds the weights of input red, green and blue, and
  // invert-<colour k> holds its inversion.
  for (size_t k = 0; k < 3; ++k) {
    const BatchRGB c = ColourValue(v, colours[k]);
    p.weights[k] = {c.r, c.g, c.b};
    p.invert[k] = float(v.at(std::string("invert-") + colours[k]));
  }
  return p;
}

// The distortions that take every pixel from one picture pixel, as makers of their pixel
// function over any source: over the decoded picture for the run, and over no picture for the
// sources alone, worked out while a JPEG picture is decoded.
struct NoPicture {};

// The maker is copied into the run. Each call builds the pixel function over the picture itself,
// with the picture's own maximum coordinates, and renders it.
template <class Make>
std::function<PixmapPtr(const PixmapView&, const BatchValues&)> RunOf(Make make) {
  return [make](const PixmapView& picture, const BatchValues& v) {
    return Render(picture, make(picture, v, picture.maxX, picture.maxY));
  };
}

// The sources of the pixel function as picture indices, along columns or, where it works along
// rows, along rows.
template <class Make>
std::function<MappedSources(const BatchValues&, int, int)> SourcesOf(Make make) {
  // The maker gets NoPicture and the maximum coordinates w - 1, h - 1, so only the mapping is
  // built. A source (x, y) becomes the index y * w + x: with w = 640, (3, 2) is 1283.
  return [make](const BatchValues& v, int w, int h) {
    const auto pixels = make(NoPicture{}, v, w - 1, h - 1);
    const auto index = [w](SourcePos s) { return uint32_t(s.y) * uint32_t(w) + uint32_t(s.x); };
    // Chosen at compile time: pixel types with RowSources report whole rows, all others report
    // runs of a column.
    if constexpr (requires { pixels.RowSources(0, nullptr, nullptr); }) {
      // Row form: the first member stays empty, the mirror row comes from the pixel function, and
      // each call fills `at` with row y's indices. The mirrored row's indices go to `mirror` only
      // when the caller passes a buffer for it.
      return MappedSources{{}, pixels.MirrorRow(), [pixels, w, index](int y, uint32_t* at, uint32_t* mirror) {
                             // One pair of buffers per thread, reused from call to call. They are
                             // resized to the width on each call, so they work for pictures of any
                             // width.
                             thread_local std::vector<SourcePos> row, mirrored;
                             row.resize(size_t(w));
                             mirrored.resize(size_t(w));
                             pixels.RowSources(y, row.data(), mirror ? mirrored.data() : nullptr);
                             for (size_t x = 0; x < size_t(w); ++x) at[x] = index(row[x]);
                             if (mirror)
                               for (size_t x = 0; x < size_t(w); ++x) mirror[x] = index(mirrored[x]);
                           }};
    } else {
      // Column form: `column` is indexed by absolute row, so it is sized to the full height h.
      // Indices are written for rows y0..y1 and for the mirrored range that MirrorRowsOf gives for
      // them.
      return MappedSources{[pixels, h, index](int x, int y0, int y1, uint32_t* at) {
                             thread_local std::vector<SourcePos> column;
                             column.resize(size_t(h));
                             pixels.SourceRows(x, y0, y1, column.data());
                             const auto [m0, m1] = MirrorRowsOf(pixels.MirrorRow(), y0, y1, h);
                             for (auto [r0, r1] : {std::pair{y0, y1}, std::pair{m0, m1}})
                               for (int y = r0; y < r1; ++y) at[y] = index(column[size_t(y)]);
                           },
                           pixels.MirrorRow()};
    }
  };
}

// Strips const and reference, so `const PixmapView&` or `const NoPicture&` becomes the plain type
// that the pixel template is instantiated with.
template <class Source>
using SourceOf = std::remove_cvref_t<Source>;

// The falloff is truncated to int here. The radial step is derived from the picture size alone.
const auto kSwirl = [](const auto& source, const BatchValues& v, int maxX, int maxY) {
  const SwirlParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("strength")), int(v.at("falloff"))};
  return SwirlPixelsOf<SourceOf<decltype(source)>>{MakeSwirlMapping(p, maxX, maxY, SwirlRadialStep(maxX, maxY)),
                                                   source};
};

// The centre always replaces the wave's start. Amplitude and frequency have no start function in
// the table, so they replace ConcentricStart's values only when given.
const auto kConcentric = [](const auto& source, const BatchValues& v, int maxX, int maxY) {
  const auto wave = ConcentricWave(int(v.at("wave")));
  ConcentricParams p = ConcentricStart(maxX, maxY, wave);
  p.centerX = int(v.at("centerx"));
  p.centerY = int(v.at("centery"));
  if (v.count("amplitude")) p.amplitude = float(v.at("amplitude"));
  if (v.count("frequency")) p.frequency = float(v.at("frequency"));
  return ConcentricPixelsOf<SourceOf<decltype(source)>>{MakeConcentricMapping(p, maxX, maxY), source};
};

// The axis and the two-axes distortion: the same parameters, other start values.
template <bool kTwoAxes>
const auto kAxisWave = [](const auto& source, const BatchValues& v, int maxX, int maxY) {
  // The same five values serve both distortions. The template flag alone picks which mapping maker
  // runs.
  const AxisWaveParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("amplitude")),
                         float(v.at("frequency")), float(v.at("angle"))};
  return AxisWavePixelsOf<SourceOf<decltype(source)>>{
      kTwoAxes ? MakeTwoAxesDistortionMapping(p, maxX, maxY) : MakeAxisDistortionMapping(p, maxX, maxY), source};
};

// `start` supplies the starts. Amplitude depends on the picture size, while frequency and angle
// are read from start(0, 0), so they do not.
std::vector<BatchParam> AxisWaveParamsOf(AxisWaveParams (*start)(int, int), const char* amplitudeDefault) {
  BatchParam amplitude{"amplitude", "pixels of the largest shift; negative shifts the other way", false, -1e6, 1e6,
                       [start](int maxX, int maxY) { return double(start(maxX, maxY).amplitude); }};
  amplitude.defaultText = amplitudeDefault;
  return {CentreX(), CentreY(), amplitude,
          {"frequency", "degrees of the wave per pixel of distance from the axis", false, 0, 1e4,
           [start](int, int) { return double(start(0, 0).frequency); }},
          {"angle", "direction of the axis in degrees (0: horizontal)", false, -1e6, 1e6,
           [start](int, int) { return double(start(0, 0).angle); }}};
}

// The choice words are the widths as text, in the order of kWedgeWidths, so choice k stands for
// kWedgeWidths[k].
std::vector<std::string> WedgeWidthWords() {
  std::vector<std::string> words;
  for (int w : kWedgeWidths) words.push_back(std::to_string(w));
  return words;
}

// "width" holds a choice index, not degrees. ChoiceParam bounds it to 0 .. size - 1, which is used
// here to index kWedgeWidths.
const auto kRotationMirror = [](const auto& source, const BatchValues& v, int maxX, int maxY) {
  const RotationMirrorParams p{int(v.at("centerx")), int(v.at("centery")), float(v.at("angle")),
                               kWedgeWidths[size_t(v.at("width"))]};
  return RotationMirrorPixelsOf<SourceOf<decltype(source)>>{MakeRotationMirrorMapping(p, maxX, maxY), source};
};

// The first field is fixed at the middle column and is not a parameter: maxX 639 gives 319. Unlike
// swirl, the falloff here stays a float.
const auto kDoubleSwirl = [](const auto& source, const BatchValues& v, int maxX, int maxY) {
  const DoubleSwirlParams p{maxX / 2,           int(v.at("centery")),    int(v.at("leftx")),
                            int(v.at("rightx")), float(v.at("strength")), float(v.at("falloff"))};
  return DoubleSwirlPixelsOf<SourceOf<decltype(source)>>{MakeDoubleSwirlMapping(p, maxX, maxY), source};
};

// The result is only as high as the compressed plane.
PixmapPtr RunPerspective(const PixmapView& picture, const BatchValues& v) {
  // The mapping sets a band of result rows. Only band.height rows are rendered, and band.firstRow
  // is handed to the pixel function with the mapping.
  const PerspectiveParams p{float(v.at("depth")), float(v.at("tilt")), float(v.at("vanishing")),
                            float(v.at("light"))};
  const PerspectiveMapping m = MakePerspectiveMapping(p, picture.maxX, picture.maxY);
  const PerspectiveBand band = PerspectiveResultBand(m);
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  options.byRows = true;
  // The maximum y is band.height - 1: a band 300 rows high gives rows 0..299.
  return RenderFull(picture.maxX, band.height - 1, PerspectivePixelsOf<PixmapView>{m, picture, band.firstRow},
                    options)
      .pixmap;
}

// The shortest decimal text that reads back to v as a float ("0.4", not "0.400000006").
std::string ShortestFloatText(float v) {
  // Tries 1 to 9 significant digits. Nine always reads back to the same float, so the loop ends by
  // then. Example: 0.4f prints as "0.4" with one digit, and strtof("0.4") equals 0.4f, so that
  // text is returned.
  char text[32];
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, double(v));
    if (digits >= 9 || std::strtof(text, nullptr) == v) return text;
  }
}

// A 0..1 slider value. The default text is the start in its shortest form, so help shows "0.4" and
// not its double expansion.
BatchParam SliderParam(std::string name, std::string help, float start) {
  BatchParam p{std::move(name), std::move(help) + " (slider position)", false, 0, 1,
               [start](int, int) { return double(start); }};
  p.defaultText = ShortestFloatText(start);
  return p;
}

// Pixel manipulation: the numbers are the sliders' positions, each side computed by its slider's
// formula as moving it in the dialog does; left out, the type's start values (pixelate: square
// blocks from the mean picture size).
struct ManipulationRun {
  // Decides which of the two render paths RunPixelManipulation takes.
  ManipulationType type;
  // The slider-derived parameters together with the picture's maximum coordinates.
  ManipulationMapping mapping;
};

// Refraction and plates apply only to glass mosaic, state and seed only to sand, width and height
// to every type but glass mosaic. Pixelate with plates given stops with exit status 2.
ManipulationRun PixelManipulationOf(const BatchValues& v, int maxX, int maxY) {
  // The choice index is cast straight to the type.
  const auto type = ManipulationType(int(v.at("type")));
  const bool glass = type == ManipulationType::kGlassMosaic, sand = type == ManipulationType::kSand;
  for (const char* name : {"width", "height", "refraction", "plates", "state", "seed"}) {
    const std::string n = name;
    const bool applies = (n == "refraction" || n == "plates") ? glass
                         : (n == "state" || n == "seed")      ? sand
                                                              : !glass;
    if (v.count(n) && !applies)
      throw BatchError("parameter '" + n + "' does not apply to this type", 2);
  }
  // State and seed set the generator in two different ways, so both together is a bad command with
  // status 2.
  if (v.count("state") && v.count("seed")) throw BatchError("give either state or seed, not both", 2);
  // Glass mosaic's two sliders are named refraction and plates. Every other type uses width and
  // height.
  const std::string left = glass ? "refraction" : "width", right = glass ? "plates" : "height";
  const ManipulationSliders start = ManipulationStartSliders(type);
  // Begins from the type's start sliders, as the dialog does. A slider that is given then
  // recomputes its side, left first, then right.
  PixelManipulationParams p = ManipulationOnSelection(type, start, maxX, maxY);
  if (v.count(left)) ManipulationLeftSlider(p, float(v.at(left)), maxX, maxY);
  if (v.count(right)) ManipulationRightSlider(p, float(v.at(right)), maxX, maxY);
  return {type, {p, maxX, maxY}};
}

PixmapPtr RunPixelManipulation(const PixmapView& picture, const BatchValues& v) {
  const auto [type, m] = PixelManipulationOf(v, picture.maxX, picture.maxY);
  if (type == ManipulationType::kSand) {
    // A given state is used as it is. Otherwise the state is derived from the seed, which is 0
    // when neither is given.
    const uint32_t state = v.count("state") ? uint32_t(v.at("state"))
                                            : MinStdRandom::StateOfSeed(v.count("seed") ? int(v.at("seed")) : 0);
    return Render(picture, SandPixelsOf<PixmapView>{m, picture, state});
  }
  // Every type but sand goes row by row through tables built once from the mapping.
  RenderOptions options;
  options.planes = ReplacedPlanes::kNone;
  options.byRows = true;
  return RenderFull(picture.maxX, picture.maxY, ManipulatedPixelsOf<PixmapView>{MakeManipulationTables(m), picture},
                    options)
      .pixmap;
}

// Tile copy, glass mosaic and pixelate: output row y reads picture rows y and the row its tile
// or block takes its pixels from.
RowWindow PixelManipulationWindow(const BatchValues& v, int w, int h) {
  // Sand returns an empty window, so it has no row path.
  const auto [type, m] = PixelManipulationOf(v, w - 1, h - 1);
  if (type == ManipulationType::kSand) return {};
  // One shared copy of the tables serves both lambdas and lives as long as either of them.
  auto tables = std::make_shared<const ManipulationTables>(MakeManipulationTables(m));
  return {[tables](int y) {
            const ManipulationAxis& r = tables->row[size_t(y)];
            // The last picture row that output row y needs: a row that reads from row 40 needs
            // rows up to 40, and a row that reads from row 5 still needs its own row y.
            return r.moved ? std::max(y, r.to) : y;
          },
          [tables](int y, const Pixmap& picture, uint32_t* out) {
            // Produces output row y from the tables and the picture rows read so far.
            ManipulatedRow(*tables, PixmapView(picture), y, out);
          }};
}

// A slider position whose start depends on a choice: no start of its own.
BatchParam PositionParam(std::string name, std::string help, std::string defaultText) {
  // No start function, so the value is present only when given. The default text only describes
  // the start, which the manipulation type sets.
  BatchParam p{std::move(name), std::move(help), false, 0, 1};
  p.defaultText = std::move(defaultText);
  return p;
}

// The texture of a texture step, or nothing when its file cannot be read (`error` says why).
std::shared_ptr<const TextureTexels> TextureOf(const BatchValues& v, std::string& error) {
  // A file comes as text, a built-in texture as a number. Giving both is refused.
  const auto file = v.texts.find("file");
  if (file != v.texts.end() && v.count("texture")) {
    error = "give either texture or file, not both";
    return nullptr;
  }
  // Without "file", the built-in texture number is used, 1 when none is given: texture 3 names
  // "PSP-Textures/Nr.3.png".
  const std::string name = file != v.texts.end()
                               ? file->second
                               : "PSP-Textures/Nr." + std::to_string(v.count("texture") ? int(v.at("texture")) : 1) + ".png";
  // A file named by the user is always read from the disk, never taken for a built-in name.
  const PixmapPtr p = file != v.texts.end() ? LoadPixmapFromFile(name) : LoadPixmap(name);
  if (!p) {
    error = "cannot read the texture '" + name + "'";
    return nullptr;
  }
  // Only the texels are kept. The loaded pixmap is released at return.
  return std::make_shared<const TextureTexels>(TexelsOf(*p));
}

TextureParams TextureParamsOf(const BatchValues& v) {
  return {float(v.at("shiftx")), float(v.at("shifty")), float(v.at("zoom")), float(v.at("strength"))};
}

// A failed texture gives exit status 2 when both texture and file were given, a bad command, and 1
// when the file could not be read.
PixmapPtr RunTexture(const PixmapView& picture, const BatchValues& v) {
  std::string error;
  auto texels = TextureOf(v, error);
  if (!texels) throw BatchError(error, v.count("texture") && v.texts.count("file") ? 2 : 1);
  return RenderColours(picture, MakeTextureColour(std::move(texels), TextureParamsOf(v), picture.maxX + 1, picture.maxY + 1));
}

// The rows of a JPEG picture as they are decoded: the texture's walk is worked out for the largest
// picture, its first columns and rows are those of any smaller one. A texture that cannot be read
// leaves the picture to the whole-picture path, which says why.
RowTransform TextureRows(const BatchValues& v) {
  // The error text is dropped here, because the whole-picture run reads the texture again and
  // reports it.
  std::string error;
  auto texels = TextureOf(v, error);
  if (!texels) return {};
  // Built for kMaxPixmapSide in both directions, since the picture's size is not known yet.
  return ColourRows(MakeTextureColour(std::move(texels), TextureParamsOf(v), kMaxPixmapSide, kMaxPixmapSide));
}
// Every field comes from the values. The pattern is a choice index cast to ToningPattern.
PartialToningColour PartialToningOf(const BatchValues& v) {
  PartialToningParams p;
  p.pattern = ToningPattern(int(v.at("pattern")));
  const BatchRGB l = ColourValue(v, "left"), r = ColourValue(v, "right");
  p.leftColour = {l.r, l.g, l.b};
  p.rightColour = {r.r, r.g, r.b};
  p.leftStrength = float(v.at("left-strength"));
  p.rightStrength = float(v.at("right-strength"));
  p.centerX = int(v.at("centerx"));
  p.centerY = int(v.at("centery"));
  p.angle = float(v.at("angle"));
  p.sizeValue = float(v.at("size"));
  return {MakeToningFrame(p)};
}

// Only the centre starts depend on the picture size. The other starts are read once from
// PartialToningStart(0, 0).
std::vector<BatchParam> PartialToningParamList() {
  BatchParam cx{"centerx", "centre x in picture pixels", true, -kCentreLimit, kCentreLimit,
                [](int maxX, int maxY) { return double(PartialToningStart(maxX, maxY).centerX); }};
  cx.defaultText = "trunc(0.45 * (width - 1))";
  BatchParam cy{"centery", "centre y in picture pixels", true, -kCentreLimit, kCentreLimit,
                [](int maxX, int maxY) { return double(PartialToningStart(maxX, maxY).centerY); }};
  cy.defaultText = "trunc(0.55 * (height - 1))";
  const PartialToningParams start = PartialToningStart(0, 0);
  // Makes a real-valued parameter whose start is a fixed number, captured by value.
  auto number = [](std::string name, std::string help, double min, double max, float value) {
    return BatchParam{std::move(name), std::move(help), false, min, max,
                      [value](int, int) { return double(value); }};
  };
  return {ChoiceParam("pattern", "the pattern of the two colours", {"bands", "checks", "rings", "sectors"},
                      int(ToningPattern::kRings)),
          ColourParam("left", "colour acting where the pattern weight is high",
                      {start.leftColour[0], start.leftColour[1], start.leftColour[2]}),
          ColourParam("right", "colour acting where the pattern weight is low",
                      {start.rightColour[0], start.rightColour[1], start.rightColour[2]}),
          number("left-strength",
                 "strength of the left colour (negative: adds the colour, lighter; positive: subtracts "
                 "its complement, darker; 0: none)",
                 -1, 1, start.leftStrength),
          number("right-strength", "strength of the right colour, as left-strength", -1, 1, start.rightStrength),
          cx, cy,
          number("angle", "direction of bands, checks and sectors in degrees (rings have none)", 0, 180,
                 start.angle),
          number("size",
                 "pattern-size slider, 0 .. 1: 0.01 + 30 * size^2 degrees of the cosine per pixel; sectors: "
                 "from 2 (0) to 120 (1) sectors",
                 0, 1, start.sizeValue)};
}
}  // namespace

// A whole number from 0 to the number of choices minus 1: four choices give 0..3. The start is an
// index into `choices`.
BatchParam ChoiceParam(std::string name, std::string help, std::vector<std::string> choices, int start) {
  BatchParam p{std::move(name), std::move(help), true, 0, double(choices.size()) - 1,
               [start](int, int) { return double(start); }};
  p.kind = BatchParamKind::kChoice;
  p.choices = std::move(choices);
  return p;
}

// A colour is one number, 0 .. 0xFFFFFF, packed from red, green and blue. Its start is the packed
// start colour.
BatchParam ColourParam(std::string name, std::string help, BatchRGB start) {
  BatchParam p{std::move(name), std::move(help), true, 0, 0xFFFFFF,
               [start](int, int) { return PackedColour(start.r, start.g, start.b); }};
  p.kind = BatchParamKind::kColour;
  return p;
}

// Only name and help are set in the brace list; range and start keep their defaults. A text value
// is read from v.texts, as TextureOf does with "file".
BatchParam TextParam(std::string name, std::string help, std::string defaultText) {
  BatchParam p{std::move(name), std::move(help)};
  p.kind = BatchParamKind::kText;
  p.defaultText = std::move(defaultText);
  return p;
}

// A function-local static: built on the first call, with thread-safe initialisation, and then
// shared by every caller. By its entries, the fields after the parameters are the run, the row
// transform, the row window and the sources, and empty braces leave one out.
const std::vector<BatchFilter>& BatchFilters() {
  static const std::vector<BatchFilter> filters = {
      {"mirror-axis",
       "mirrors one half of the picture onto the other across an axis through the centre",
       {CentreX(), CentreY(),
        {"angle", "direction of the axis in degrees (270: vertical, the right half is kept)", false,
         0, 360, [](int, int) { return double(MirrorAxisStart(0, 0).mirrorAngle); }}},
       RunMirrorAxis},
      {"swirl",
       "turns the picture about the centre, most at the centre, nothing at half the diagonal",
       {CentreX(), CentreY(),
        {"strength", "degrees; the centre turns by twice this, negative turns the other way", false, -100, 100,
         [](int, int) { return double(SwirlStart(0, 0).strength); }},
        {"falloff", "exponent of the fall-off; larger swirls a smaller disc", true, 1, 51,
         [](int, int) { return double(SwirlStart(0, 0).falloff); }}},
       RunOf(kSwirl), {}, {}, SourcesOf(kSwirl)},
      {"concentric",
       "ripples the picture in rings about the centre: each point is taken from its own ray, a wave farther out",
       {CentreX(), CentreY(), ChoiceParam("wave", "form of the wave", {"sine", "cosine", "tangent"}, 0),
        [] {
          // Has no start function, so the concentric maker keeps ConcentricStart's amplitude
          // unless one is given. The lambda is called at once only to set the default text.
          BatchParam p{"amplitude", "pixels of the largest push in or out", false, -1e6, 1e6};
          p.defaultText = "0.3 q (sine, cosine), q / 4 + 0.6 q (tangent); q = an eighth of the half diagonal";
          return p;
        }(),
        [] {
          // Like amplitude: no start of its own, so the wave's start frequency stays unless one is
          // given.
          BatchParam p{"frequency", "degrees of the wave per pixel of distance from the centre", false, 0, 1e4};
          p.defaultText = "40 (8.485281 / q)^2 (sine, cosine), 8 (8.485281 / q) (tangent), the quotient within 0.1..1";
          return p;
        }()},
       RunOf(kConcentric), {}, {}, SourcesOf(kConcentric)},
      {"axis-distortion",
       "shifts the picture across an axis through the centre by a sine wave of the distance from it",
       AxisWaveParamsOf(AxisDistortionStart, "U / 4 (+ 0.5 for an odd U), U a third of the half diagonal, truncated"),
       RunOf(kAxisWave<false>), {}, {}, SourcesOf(kAxisWave<false>)},
      {"two-axes-distortion",
       "the wave of axis-distortion across two perpendicular axes through the centre",
       AxisWaveParamsOf(TwoAxesDistortionStart, "U / 10 (+ 0.5 for an odd U), U a third of the half diagonal, truncated"),
       RunOf(kAxisWave<true>), {}, {}, SourcesOf(kAxisWave<true>)},
      {"rotation-mirror",
       "repeats one wedge of the picture all around the centre",
       {CentreX(), CentreY(),
        {"angle", "direction in degrees at which the repeated wedge starts (0: right, 90: down)", false, 0,
         360, [](int, int) { return double(RotationMirrorStart(0, 0).wedgeAngle); }},
        ChoiceParam("width", "width of the wedge in degrees; 360 / width is the order of the symmetry",
                    WedgeWidthWords(),
                    int(std::find(kWedgeWidths.begin(), kWedgeWidths.end(), RotationMirrorStart(0, 0).wedgeWidth) -
                        kWedgeWidths.begin()))},
       RunOf(kRotationMirror), {}, {}, SourcesOf(kRotationMirror)},
      {"double-swirl",
       "two opposite swirls side by side, one in each half of the picture",
       {[] {
          // The start needs only the width, so DoubleSwirlStart gets maxX and 0.
          BatchParam p{"leftx", "x of the left swirl's centre in picture pixels", true, -kCentreLimit, kCentreLimit,
                       [](int maxX, int) { return double(DoubleSwirlStart(maxX, 0).leftX); }};
          p.defaultText = "a quarter of the width, trunc(0.25 * (width - 1))";
          return p;
        }(),
        [] {
          BatchParam p{"rightx", "x of the right swirl's centre in picture pixels", true, -kCentreLimit,
                       kCentreLimit, [](int maxX, int) { return double(DoubleSwirlStart(maxX, 0).rightX); }};
          p.defaultText = "three quarters of the width, trunc(0.75 * (width - 1))";
          return p;
        }(),
        [] {
          // The same range and start as CentreY, with help that says the one y serves both
          // centres.
          BatchParam p = CentreY();
          p.help = "y of both centres in picture pixels";
          return p;
        }(),
        {"strength", "degrees; the left centre turns by twice this, the right one the other way", false, -100,
         100, [](int, int) { return double(DoubleSwirlStart(0, 0).strength); }},
        {"falloff", "exponent of the fall-off, need not be whole; larger swirls smaller discs", false, 1, 51,
         [](int, int) { return double(DoubleSwirlStart(0, 0).falloff); }}},
       RunOf(kDoubleSwirl), {}, {}, SourcesOf(kDoubleSwirl)},
      {"perspective",
       "the picture as a plane turned away from the viewer; the result is only as high as the plane",
       {SliderParam("depth", "how little the upper edge is narrowed: 0 narrows most", PerspectiveParams{}.depth),
        SliderParam("tilt", "how far the plane is turned back; above 0.5 it shows its back, upside down",
                    PerspectiveParams{}.tilt),
        SliderParam("vanishing", "column of the vanishing point as a part of the width",
                    PerspectiveParams{}.vanishing),
        SliderParam("light", "darkening towards the back of the plane", PerspectiveParams{}.light)},
       RunPerspective},
      {"color-reduction",
       "reduces the values of each colour channel to bands of equal width (posterises)",
       {StepParam("red-step", "red"), StepParam("green-step", "green"), StepParam("blue-step", "blue"),
        {"offset",
         "value standing for a band, as a fraction of its width (0: its lowest value, 1: the next "
         "band's)",
         false, 0, 1, [](int, int) { return 0.0; }}},
       [](const PixmapView& picture, const BatchValues& v) {
         // A colour filter has a whole-picture run and a row transform built from the same colour
         // function.
         return RenderColours(picture, ColorReductionOf(v));
       },
       [](const BatchValues& v) { return ColourRows(ColorReductionOf(v)); }},
      {"partial-toning",
       "tones the picture with two colours in bands, checks, rings or sectors",
       PartialToningParamList(),
       [](const PixmapView& picture, const BatchValues& v) { return RenderColours(picture, PartialToningOf(v)); },
       [](const BatchValues& v) { return ColourRows(PartialToningOf(v)); }},
      {"rgb-permutation",
       "makes each colour channel a weighted mean of the (inverted) input channels",
       {ColourParam("red", "weights of input red, green, blue in the new red", {255, 0, 0}),
        ColourParam("green", "weights of input red, green, blue in the new green", {0, 255, 0}),
        ColourParam("blue", "weights of input red, green, blue in the new blue", {0, 0, 255}),
        InvertParam("invert-red", "red"), InvertParam("invert-green", "green"),
        InvertParam("invert-blue", "blue"), RandomParam()},
       [](const PixmapView& picture, const BatchValues& v) {
         // The permutation is made afresh on each run and on each row transform, so a random
         // setting is seeded again every time.
         return RenderColours(picture, MakeRGBPermutationColour(RGBPermutationOf(v)));
       },
       [](const BatchValues& v) { return ColourRows(MakeRGBPermutationColour(RGBPermutationOf(v))); }},
      {"pixel-manipulation",
       "rearranges the pixels: tile copy, glass mosaic, pixelate or sand",
       {ChoiceParam("type", "the kind of rearrangement", {"tile-copy", "glass-mosaic", "pixelate", "sand"}, 0),
        PositionParam("width",
                    "left slider, 0 .. 1: tile width width*(W-1), pixelate block width "
                    "1+width*(W-1)/5, sand spread width*(W-1)/10 pixels (W: picture width)",
                    "0.05 (tile-copy), 0.15 (sand); pixelate: square blocks of 1+(W+H-2)/50"),
        PositionParam("height", "right slider, 0 .. 1: the same for heights, with the picture height H",
                    "as width"),
        PositionParam("refraction", "glass-mosaic, left slider, 0 .. 1: refraction 20*refraction", "0.2"),
        PositionParam("plates", "glass-mosaic, right slider, 0 .. 1: plate edge 100-99*plates pixels", "0.7"),
        {"state", "sand: the generator state the render starts from (as a dialog recorded it)", true, 1,
         2147483646, {}, BatchParamKind::kNumber, {}, "none"},
        {"seed", "sand without state: the generator is seeded with this", true, -2147483648.0,
         2147483647, {}, BatchParamKind::kNumber, {}, "0"}},
       RunPixelManipulation, {}, PixelManipulationWindow},
      {"texture",
       "lays a grey-level texture over the picture as a relief",
       {{"texture", "one of the built-in textures", true, 1, 16, {}, BatchParamKind::kNumber, {}, "1"},
        TextParam("file", "a picture file to use as the texture instead (its blue channel)", "none"),
        {"shiftx", "horizontal shift, a fraction of the texture width", false, 0, 1,
         [](int, int) { return double(TextureParams{}.shiftX); }},
        {"shifty", "vertical shift, a fraction of the texture height", false, 0, 1,
         [](int, int) { return double(TextureParams{}.shiftY); }},
        {"zoom", "picture pixels per texture pixel", false, 0.1, 2,
         [](int, int) { return double(TextureParams{}.zoom); }},
        {"strength", "how strongly the relief shows", false, 0, 1,
         [](int, int) { return double(TextureParams{}.strength); }}},
       RunTexture, TextureRows},
  };
  // A reference into the static table. It stays valid for the rest of the program, so the pointers
  // FindBatchFilter returns do too.
  return filters;
}

// A linear search by exact name that returns the first match. An unknown name gives nullptr.
const BatchFilter* FindBatchFilter(const std::string& name) {
  for (const BatchFilter& f : BatchFilters())
    if (f.name == name) return &f;
  return nullptr;
}
