#include "platform/text_wrap.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// 7 pixels a character, UTF-8 sequences counted once.
int Width(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return 7 * n;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string WithoutBreaks(std::string s) {
  std::erase(s, '\n');
  return s;
}

TEST(TextWrap, LinesThatFitStayAsTheyAre) {
  const std::string text = "Fehler:\nDas Bild konnte nicht als\n\"/tmp/a.png\"\ngespeichert werden!";
  EXPECT_EQ(WrapLongLines(text, 300, Width), text);
  EXPECT_EQ(WrapLongLines("", 300, Width), "");
  EXPECT_EQ(WrapLongLines("\n\n", 10, Width), "\n\n");
}

// The save error for a name of 250 bytes: every line fits, nothing is lost or reordered, and
// the path breaks after its folder before it breaks inside the name.
TEST(TextWrap, ALongPathBreaksAfterItsFolderThenInsideTheName) {
  const std::string path = "/home/anna/Bilder/" + std::string(246, 'x') + ".png";
  const std::string text = "Fehler:\nDas Bild konnte nicht als\n\"" + path + "\"\ngespeichert werden!";
  const std::string wrapped = WrapLongLines(text, 560, Width);
  EXPECT_EQ(WithoutBreaks(wrapped), WithoutBreaks(text));
  const std::vector<std::string> lines = Lines(wrapped);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], "\"/home/anna/Bilder/");
  for (const std::string& line : lines) EXPECT_LE(Width(line), 560) << line;
  EXPECT_EQ(lines[3].size(), 80u);  // 560 / 7 characters
}

TEST(TextWrap, BreaksAtBlanksAndKeepsCharactersWhole) {
  EXPECT_EQ(WrapLongLines("eins zwei drei vier", 70, Width), "eins zwei \ndrei vier");
  // Two-byte characters: no line starts inside one.
  const std::string umlauts = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6";  // 5 characters
  const std::string wrapped = WrapLongLines(umlauts, 14, Width);
  EXPECT_EQ(wrapped, "\xC3\xA4\xC3\xB6\n\xC3\xBC\xC3\xA4\n\xC3\xB6");
  // Narrower than one character: one character a line, and the wrap ends.
  EXPECT_EQ(WrapLongLines("abc", 3, Width), "a\nb\nc");
}

}  // namespace
