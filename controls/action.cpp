#include "controls/action.h"

#include <array>
#include <utility>

TAction Action;
TickTimerPtr TickTimer;

namespace {

// A key whose held flag is part of the snapshot: press and release both count as a change.
void TrackKey(uint8_t& flag, int code, uint8_t& changed) {
  const uint8_t held = KeyIsDown(code) ? 1 : 0;
  if (held != flag) {
    flag = held;
    changed = 1;
  }
}

// Arrow codes in the order they are tested: the first held key wins.
constexpr std::array<std::pair<int, uint8_t>, 6> kArrowKeys = {{
    {kKeyLeft, 1}, {kKeyRight, 2}, {kKeyDown, 3}, {kKeyUp, 4}, {kKeyPageDown, 5}, {kKeyPageUp, 6}}};

uint8_t HeldArrow() {
  for (const auto& [code, arrow] : kArrowKeys)
    if (KeyIsDown(code)) return arrow;
  return 0;
}

}  // namespace

void TAction::update() {
  changed = 0;
  X = MouseXPos();
  Y = MouseYPos();

  uint8_t key = 0;
  if (MouseButtonDown(1)) key = 1;
  else if (MouseButtonDown(2)) key = 2;
  if (key != MouseKey) {
    MouseKey = key;
    changed = 1;
  } else if (key != 0 && (X != Memo_X || Y != Memo_Y)) {
    changed = 1;  // a drag is a change; a move without a button is not
  }

  Z = MouseWheelPos();
  changed_Z = Z - Memo_Z;
  if (changed_Z != 0) changed = 1;
  Memo_Z = Z;

  Char = NextChar();
  if (Char != Memo_Char) {
    Memo_Char = Char;
    changed = 1;
  }

  TrackKey(Enter, kKeyEnter, changed);
  Strg = (KeyIsDown(kKeyLCtrl) || KeyIsDown(kKeyRCtrl)) ? 1 : 0;
  Alt = (KeyIsDown(kKeyLAlt) || KeyIsDown(kKeyRAlt)) ? 1 : 0;
  TrackKey(Space, kKeySpace, changed);
  TrackKey(Escape, kKeyEscape, changed);

  const uint8_t arrow = HeldArrow();
  if (arrow != Arrow) {
    Arrow = arrow;
    changed = 1;
  }

  Close = CloseRequested() ? 1 : 0;
  Memo_X = X;
  Memo_Y = Y;
}

// A close request also ends the wait: it is not a watched change, but the caller must see it
// before the next update consumes it.
void TAction::wait() {
  if (!TickTimer) TickTimer = CreateTickTimer(60.0f);
  do {
    update();
    WaitTick(TickTimer);
  } while (changed != 1 && Close != 1);
}

void TAction::flush(int, int) {
  FlushMouseButtons();
  FlushKeyboard();
  const int32_t x = X, y = Y;
  *this = TAction{};
  X = x;
  Y = y;
  Memo_X = x;
  Memo_Y = y;
}
