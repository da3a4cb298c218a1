// What a drop from a file manager names: the first local file of a text/uri-list.
#include <gtest/gtest.h>

#include "platform/dropped_file.h"

namespace {

TEST(DroppedFile, FirstLocalFileOfAUriList) {
  const struct {
    const char* text;
    const char* path;
  } cases[] = {
      {"file:///tmp/a.png\r\n", "/tmp/a.png"},
      {"file:///tmp/a.png", "/tmp/a.png"},
      {"file:///tmp/mit%20Leer%C3%BCzeichen.jpg\r\n", "/tmp/mit Leer\xC3\xBCzeichen.jpg"},
      {"file://localhost/tmp/b.bmp\n", "/tmp/b.bmp"},
      {"# von Nautilus\r\nfile:///tmp/c.png\r\nfile:///tmp/d.png\r\n", "/tmp/c.png"},
      {"/tmp/plain path.png\n", "/tmp/plain path.png"},
      {"file:///tmp/a.png\r\n\0", "/tmp/a.png"},
      // Not a file of this machine, or not decodable: nothing.
      {"http://example.org/a.png\r\n", ""},
      {"file://anderer-rechner/tmp/a.png\r\n", ""},
      {"file:///tmp/a%2", ""},
      {"file:///tmp/a%zz.png", ""},
      {"file:///tmp/a%00.png", ""},
      {"a.png", ""},
      {"", ""},
      {"\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DroppedFilePath(c.text), c.path) << c.text;
}

}  // namespace
