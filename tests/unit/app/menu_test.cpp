// The save command's target path.
#include <gtest/gtest.h>

#include "app/menu.h"

namespace {

// Only a final .png, .jpg or .jpeg, in any case, is kept, and jpeg is true for the last two. A
// lone ".jpeg" counts as JPEG. A trailing dot, a missing dot or another extension gets ".png"
// appended.
TEST(SaveTarget, ExtensionRules) {
  struct Case {
    const char* chosen;
    const char* path;
    bool jpeg;
  } cases[] = {
      {"x.PNG", "x.PNG", false},          {"x.png", "x.png", false},
      {"BILD.JPG", "BILD.JPG", true},     {"a/b.jpg", "a/b.jpg", true},
      {"x.jpeg", "x.jpeg", true},         {"X.JpEg", "X.JpEg", true},
      {".jpeg", ".jpeg", true},           {"x.jpeg.", "x.jpeg..png", false},
      {"xjpeg", "xjpeg.png", false},      {"bild", "bild.png", false},
      {"png", "png.png", false},          {".png", ".png", false},
      {"x.bmp", "x.bmp.png", false},
  };
  for (const Case& c : cases) {
    const SaveTarget t = SaveTargetFor(c.chosen);
    EXPECT_EQ(t.path, c.path) << c.chosen;
    EXPECT_EQ(t.jpeg, c.jpeg) << c.chosen;
  }
}

}  // namespace
