/*
 * Checks how TAction turns the headless input into a per-frame snapshot and when it raises
 * `changed`. `Frame` scripts the pointer and buttons and then calls `update`, while the key tests
 * set `CurrentInput()` directly before calling it. The tests cover which inputs count as a change
 * and that the wheel and close request are reported once. They also check that `flush` silences a
 * still-held button until the user acts again, and that `wait` pumps frames paced by `TickTimer`
 * until a click.
 */
#include <algorithm>
#include <vector>

#include "controls_test_support.h"

using ActionTest = ControlsTest;

// `changed` compares with the previous snapshot, not with idle. The first held frame counts
// (MouseKey 0 to 1) and an identical held frame does not. A move from 10 to 12 with the button
// held counts once, and the release counts. A move with no button held is not a change.
TEST_F(ActionTest, HoldingTheButtonIsOneChangeAndDraggingIsAChangePerMove) {
  Frame(10, 10, kLeft);
  EXPECT_EQ(Action.changed, 1);
  EXPECT_EQ(Action.MouseKey, 1);
  Frame(10, 10, kLeft);
  EXPECT_EQ(Action.changed, 0);
  Frame(12, 10, kLeft);
  EXPECT_EQ(Action.changed, 1);
  EXPECT_EQ(Action.Memo_X, 12);
  Frame(12, 10, kLeft);
  EXPECT_EQ(Action.changed, 0);
  Frame(40, 40);  // release
  EXPECT_EQ(Action.changed, 1);
  EXPECT_EQ(Action.MouseKey, 0);
  Frame(50, 50);  // moving without a button
  EXPECT_EQ(Action.changed, 0);
}

TEST_F(ActionTest, LeftButtonWinsAndReleasingItSwitchesToRight) {
  // With both buttons held, MouseKey is 1. When left is released and right stays, MouseKey becomes
  // 2, and that switch is a change.
  Frame(5, 5, kLeft | kRight);
  EXPECT_EQ(Action.MouseKey, 1);
  Frame(5, 5, kRight);
  EXPECT_EQ(Action.MouseKey, 2);
  EXPECT_EQ(Action.changed, 1);
}

TEST_F(ActionTest, ArrowCodeTakesTheFirstHeldKeyOfTheList) {
  struct Case {
    std::vector<int> keys;
    int arrow;
  };
  // Codes 1 to 6 stand for left, right, down, up, page down and page up. When two keys are held,
  // the one earlier in that order wins: right with up gives 2, and page down with page up gives 5.
  // No key gives 0.
  const Case cases[] = {
      {{kKeyLeft, kKeyRight}, 1}, {{kKeyRight, kKeyUp}, 2}, {{kKeyDown, kKeyPageUp}, 3},
      {{kKeyUp}, 4},              {{kKeyPageDown, kKeyPageUp}, 5}, {{kKeyPageUp}, 6}, {{}, 0}};
  for (const Case& c : cases) {
    // Each case starts from a fresh Action, so no case sees the previous case's Arrow or changed
    // values.
    Action = TAction{};
    Action.Arrow = 9;  // whatever was held before: any new code is a change
    InputState& in = CurrentInput();
    // Clears every key, so only this case's keys are held.
    std::fill(std::begin(in.key), std::end(in.key), false);
    for (int k : c.keys) in.key[k] = true;
    Action.update();
    EXPECT_EQ(Action.Arrow, c.arrow) << "first key " << (c.keys.empty() ? 0 : c.keys[0]);
    EXPECT_EQ(Action.changed, 1);
  }
}

TEST_F(ActionTest, KeysAndCharactersAreChangesButCtrlAndAltAreNot) {
  InputState& in = CurrentInput();
  // Ctrl and Alt set Strg and Alt but leave `changed` at 0, so holding a modifier alone never
  // wakes a caller.
  in.key[kKeyLCtrl] = true;
  in.key[kKeyRAlt] = true;
  Action.update();
  EXPECT_EQ(Action.Strg, 1);
  EXPECT_EQ(Action.Alt, 1);
  EXPECT_EQ(Action.changed, 0);

  in.key[kKeyEnter] = true;
  Action.update();
  EXPECT_EQ(Action.Enter, 1);
  EXPECT_EQ(Action.changed, 1);
  Action.update();
  EXPECT_EQ(Action.changed, 0);
  in.key[kKeyEnter] = false;
  Action.update();
  EXPECT_EQ(Action.Enter, 0);
  EXPECT_EQ(Action.changed, 1);

  in.key[kKeySpace] = in.key[kKeyEscape] = true;
  Action.update();
  EXPECT_EQ(Action.Space, 1);
  EXPECT_EQ(Action.Escape, 1);

  in.chars.push_back('a');
  Action.update();
  EXPECT_EQ(Action.Char, 'a');
  EXPECT_EQ(Action.changed, 1);
  // One queued character is consumed per update. The second update finds the queue empty and
  // reports Char 0, which differs from 'a'.
  Action.update();  // the queue is empty again: 0 differs from 'a'
  EXPECT_EQ(Action.Char, 0);
  EXPECT_EQ(Action.changed, 1);
  Action.update();
  EXPECT_EQ(Action.changed, 0);
}

TEST_F(ActionTest, OneWheelNotchIsReportedInExactlyOneUpdate) {
  // changed_Z holds the notches rolled since the previous update. A frame without rolling gives 0,
  // and -2 is passed on as it is.
  Frame(0, 0, kNoButton, +1);
  EXPECT_EQ(Action.changed_Z, 1);
  EXPECT_EQ(Action.changed, 1);
  Frame(0, 0);
  EXPECT_EQ(Action.changed_Z, 0);
  EXPECT_EQ(Action.changed, 0);
  Frame(0, 0, kNoButton, -2);
  EXPECT_EQ(Action.changed_Z, -2);
}

TEST_F(ActionTest, CloseRequestIsConsumedOnce) {
  CurrentInput().closeRequested = true;
  // The close request is taken from the input on this update, so the next update sees Close 0.
  Action.update();
  EXPECT_EQ(Action.Close, 1);
  Action.update();
  EXPECT_EQ(Action.Close, 0);
}

TEST_F(ActionTest, AfterFlushNothingIsReportedUntilTheUserActs) {
  Frame(30, 40, kLeft, +3);
  CurrentInput().key[kKeyEnter] = true;
  CurrentInput().chars.push_back('x');
  Action.update();
  // After flush, buttons, wheel and keys read 0 while X stays 30 and Memo_X is set to 30. The next
  // update at the same pointer position therefore finds nothing different.
  Action.flush(-99999, -99999);
  EXPECT_EQ(Action.X, 30);
  EXPECT_EQ(Action.Memo_X, 30);
  EXPECT_EQ(Action.MouseKey, 0);
  EXPECT_EQ(Action.Z, 0);
  EXPECT_EQ(Action.Enter, 0);

  // The left button is still held in the input, yet update reports neither a button nor a change.
  Action.update();
  EXPECT_EQ(Action.changed, 0);
  EXPECT_EQ(Action.changed_Z, 0);
  EXPECT_EQ(Action.MouseKey, 0);
  Frame(30, 40, kNoButton, +1);
  EXPECT_EQ(Action.changed_Z, 1);  // the wheel still counts from the flushed zero
}

TEST_F(ActionTest, WaitIgnoresCtrlAndBareMovesAndEndsOnAClick) {
  HeadlessBackend* backend = Headless();
  backend->maxFrames = 100;
  // Frames are WaitTick pumps: Ctrl from the first, moves meanwhile, a click at the sixth.
  backend->onFrame = [](int frame, InputState& in, bool) {
    in.key[kKeyLCtrl] = true;
    in.mouseX = frame * 3;
    if (frame == 6) in.button[1] = true;
  };
  Action.wait();
  EXPECT_EQ(Action.MouseKey, 1);
  EXPECT_EQ(Action.Strg, 1);
  EXPECT_EQ(Action.X, 18);
  EXPECT_EQ(backend->frames, 7);  // returns one tick after the update that saw the click
  ASSERT_NE(TickTimer, nullptr);  // created on demand
  // Seven ticks of 1000/60 ms each come to about 116.7 ms, with 1 ms of slack.
  EXPECT_GE(backend->nowMs, 7 * 1000.0 / 60.0 - 1.0);  // paced by the 60 Hz timer
}
