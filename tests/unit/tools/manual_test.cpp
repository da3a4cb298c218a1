// The manual page lists the filters and their parameters as the declarations give them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/manual.h"

TEST(Manual, FilterSectionIsTheDeclarations) {
  std::ifstream file(std::string(LUMORA_SOURCE_DIR) + "/resources/lumora-batch.1");
  ASSERT_TRUE(file);
  std::stringstream page;
  page << file.rdbuf();
  const std::string text = page.str();
  const size_t start = text.find(".SH FILTERS\n");
  ASSERT_NE(start, std::string::npos) << "the page has no FILTERS section";
  const size_t end = text.find("\n.SH ", start);
  const std::string expected = ManualFilterSection();
  EXPECT_EQ(text.substr(start, end + 1 - start), expected)
      << "resources/lumora-batch.1 must carry this FILTERS section:\n" << expected;
}
