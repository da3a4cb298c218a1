// A rectangular area of the window turned into a per-frame state machine (hover, press, drag,
// release, wheel) read from the Action snapshot. Owners read the fields directly.
#pragma once

#include <array>
#include <cstdint>

struct TRectMouseInteraction {
  int32_t Links = 0;
  int32_t Oben = 0;
  int32_t Breite = 0;
  int32_t Tiefe = 0;
  uint8_t activ = 0;  // 0 idle, 1 hover, 2 pressed (one frame), 3 dragging, 4 released inside
  std::array<int32_t, 2> Touchposition = {0, 0};  // press point, or where the wheel turned
  std::array<int32_t, 2> Moveposition = {0, 0};   // pointer during states 2 and 3
  uint8_t wheelactiv = 0;
  int32_t changed_Z = 0;  // notches of the last wheel movement seen; never cleared

  static TRectMouseInteraction build(int32_t links, int32_t oben, int32_t breite, int32_t tiefe);
  void update();
  // A wheel turn over the region in this frame. wheelactiv alone stays 1 after the pointer left
  // with the wheel as the last thing it did there, and changed_Z keeps its old notches.
  bool wheelTurned(int32_t framesNotches) const {
    return activ == 1 && wheelactiv == 1 && framesNotches != 0;
  }

  // Strictly inside: the left and top edge lines belong to the outside.
  bool contains(int32_t x, int32_t y) const {
    return Links < x && x < Links + Breite && Oben < y && y < Oben + Tiefe;
  }
};
