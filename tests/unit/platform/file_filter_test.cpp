#include "platform/file_filter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase {
  const char* given;
  const char* expected;
};

TEST(FileFilter, TranslatesGroupsToFltkPatterns) {
  const FilterCase cases[] = {
      {"Bilder:jpg,png,bmp;", "Bilder (*.{jpg,jpeg,png,bmp,JPG,JPEG,PNG,BMP})"},
      {"Bilder:jpg,png", "Bilder (*.{jpg,jpeg,png,JPG,JPEG,PNG})"},  // no closing semicolon
      {"Bilder:png;Texte:txt;", "Bilder (*.{png,PNG})\tTexte (*.{txt,TXT})"},
      {" Bilder : JPG , .png ,*.bmp;", "Bilder (*.{jpg,jpeg,png,bmp,JPG,JPEG,PNG,BMP})"},
      {"Bilder:png,PNG,png;", "Bilder (*.{png,PNG})"},
      {"Bilder:jpeg,jpg;", "Bilder (*.{jpeg,jpg,JPEG,JPG})"},
      {"Archive:7z,001;", "Archive (*.{7z,001,7Z})"},  // no upper case of digits
      {"png,bmp", "*.{png,bmp,PNG,BMP}"},               // no label
      {"Bilder:p{n}g,*,png;", "Bilder (*.{png,PNG})"},   // pattern characters are not passed on
      {"Bil\tder:png;", "Bil der (*.{png,PNG})"},
      {"Bilder (neu):png;", "Bilder  neu  (*.{png,PNG})"},  // FLTK looks for the first parenthesis
  };
  for (const FilterCase& c : cases) EXPECT_EQ(FltkFileFilter(c.given, false), c.expected) << c.given;
}

// A save chooser lists exactly the endings the save keeps: a listed "x.jpeg" picked there would
// not be one of them.
TEST(FileFilter, SaveChoosersListExactlyTheGivenEndings) {
  EXPECT_EQ(FltkFileFilter("Bilder:jpg,png", true), "Bilder (*.{jpg,png,JPG,PNG})");
  EXPECT_EQ(FltkFileFilter("Bilder:jpg,png", false), "Bilder (*.{jpg,jpeg,png,JPG,JPEG,PNG})");
}

TEST(FileFilter, GroupsWithoutExtensionsAreDropped) {
  EXPECT_EQ(FltkFileFilter("", false), "");
  EXPECT_EQ(FltkFileFilter(";;", false), "");
  EXPECT_EQ(FltkFileFilter("Leer:;", false), "");
  EXPECT_EQ(FltkFileFilter("Leer: , ;Bilder:png;", false), "Bilder (*.{png,PNG})");
}

}  // namespace
