// The declarations hold together: names unique, start values inside their ranges, and a slider
// that opens at its value's position gives that value back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "filters/declaration.h"

namespace {

const std::pair<int, int> kSizes[] = {{0, 0}, {1, 0}, {60, 42}, {640, 479}, {3999, 2999}};

TEST(Declarations, NamesAreUniqueAndStartsLieInTheirRanges) {
  std::set<std::string> filters;
  for (const FilterDeclaration& f : DeclaredFilters()) {
    EXPECT_TRUE(filters.insert(f.name).second) << f.name;
    std::set<std::string> params;
    for (const FilterParam& p : f.params) {
      EXPECT_TRUE(params.insert(p.name).second) << f.name << " " << p.name;
      if (!p.start) continue;
      for (auto [maxX, maxY] : kSizes) {
        const double v = p.start(maxX, maxY);
        EXPECT_TRUE(v >= p.min && v <= p.max) << f.name << " " << p.name << " = " << v << " on " << maxX << "x" << maxY;
      }
    }
  }
}

TEST(Declarations, SliderOpensWhereItsStartValueIs) {
  int checked = 0;
  for (const FilterDeclaration& f : DeclaredFilters())
    for (const FilterParam& p : f.params) {
      const SliderRule& rule = p.slider;
      if (rule.slider < 0 || rule.start || !p.start || !rule.value || !rule.position) continue;
      for (auto [maxX, maxY] : kSizes) {
        const double start = p.start(maxX, maxY);
        const float position = rule.position(start, maxX, maxY);
        EXPECT_TRUE(position >= 0.0f && position <= 1.0f) << f.name << " " << p.name;
        // Within the float32 rounding of the slider's arithmetic: the swirl's strength opens at 30
        // with its slider at 0.65, which would give 29.999995.
        EXPECT_NEAR(rule.value(position, maxX, maxY), start, 1e-5 * std::max(1.0, std::abs(start)))
            << f.name << " " << p.name << " on " << maxX << "x" << maxY;
      }
      ++checked;
    }
  EXPECT_GT(checked, 0);
}

}  // namespace
