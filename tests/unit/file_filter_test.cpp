/*
 * Checks FltkFileFilter, which turns "label:ext,ext;" groups into lines of label, tab and a brace
 * pattern, joined by newlines. Extensions are trimmed, stripped of dots, stars and pattern
 * characters, lower-cased and deduplicated, then followed by their upper-case forms; jpg brings in
 * jpeg.
 */
#include "platform/file_filter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* given;
  const char* expected;
};

TEST(FileFilter, TranslatesGroupsToFltkPatterns) {
  const FilterCase cases[] = {
      {"Bilder:jpg,png,bmp;", "Bilder\t*.{jpg,jpeg,png,bmp,JPG,JPEG,PNG,BMP}"},
      {"Bilder:jpg,png", "Bilder\t*.{jpg,jpeg,png,JPG,JPEG,PNG}"},  // no closing semicolon
      {"Bilder:png;Texte:txt;", "Bilder\t*.{png,PNG}\nTexte\t*.{txt,TXT}"},
      {" Bilder : JPG , .png ,*.bmp;", "Bilder\t*.{jpg,jpeg,png,bmp,JPG,JPEG,PNG,BMP}"},
      {"Bilder:png,PNG,png;", "Bilder\t*.{png,PNG}"},
      {"Bilder:jpeg,jpg;", "Bilder\t*.{jpeg,jpg,JPEG,JPG}"},
      {"Archive:7z,001;", "Archive\t*.{7z,001,7Z}"},  // no upper case of digits
      {"png,bmp", "*.{png,bmp,PNG,BMP}"},               // no label
      {"Bilder:p{n}g,*,png;", "Bilder\t*.{png,PNG}"},   // pattern characters are not passed on
      {"Bil\tder:png;", "Bil der\t*.{png,PNG}"},
  };
  // Streaming c.given names the failing input, since EXPECT_EQ lets the loop run on past a
  // mismatch.
  for (const FilterCase& c : cases) EXPECT_EQ(FltkFileFilter(c.given), c.expected) << c.given;
}

TEST(FileFilter, GroupsWithoutExtensionsAreDropped) {
  EXPECT_EQ(FltkFileFilter(""), "");
  EXPECT_EQ(FltkFileFilter(";;"), "");
  EXPECT_EQ(FltkFileFilter("Leer:;"), "");
  // An empty group ahead of a valid one leaves no blank line or leading newline in the result.
  EXPECT_EQ(FltkFileFilter("Leer: , ;Bilder:png;"), "Bilder\t*.{png,PNG}");
}

}  // namespace
