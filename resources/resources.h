// Resources carried inside the executable (images, textures, font), found by their names such as
// "images/FilterDock.png" or "PSP-Textures/Nr.7.png". The bytes are embedded at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ResourceData {
  const uint8_t* data = nullptr;  // nullptr when there is no resource of that name
  size_t size = 0;
};

ResourceData FindResource(std::string_view name);

// The program's icon for its windows, in these sizes: "images/lumora-icon-32.png" and so on.
inline constexpr int kWindowIconSizes[] = {32, 48, 128};
std::vector<std::string> ResourceNames();
