/*
 * Builds help pages from bubbles and text blocks and shows them over a dialog. HelpBlock and
 * MakeHelpPage lay the lines out in drawing order. RunHelpMode first passes the page through
 * FittedIntoWindow, which moves any bubble that sticks out of the 800 by 600 window back inside
 * and carries along the lines that start in it. It then draws the page and waits for input.
 */
#include "filters/help.h"

#include <algorithm>

#include "controls/action.h"
#include "filters/frame.h"
#include "platform/platform.h"

std::vector<HelpLine> HelpBlock(int x, int y, std::initializer_list<const char*> lines) {
  std::vector<HelpLine> block;
  for (const char* text : lines) {
    block.push_back({x, y, text});
    y += 15;
  }
  return block;
}

HelpPage MakeHelpPage(std::vector<HelpBubble> bubbles,
                      std::initializer_list<std::vector<HelpLine>> blocks) {
  HelpPage page;
  page.bubbles = std::move(bubbles);
  for (const auto& block : blocks) page.lines.insert(page.lines.end(), block.begin(), block.end());
  return page;
}

std::vector<HelpLine> ApplyHelpBlock() {
  return HelpBlock(241, 332,
                   {"Wenn Sie 'Enter' oder auf diesen", "Schalter klicken, wird der Bild-",
                    "filter mit den aktuellen Ein-", "stellungen auf das Originalbild",
                    "angewandt. Danach wird dieser", "Filterdialog verlassen."});
}

std::vector<HelpLine> CancelHelpBlock() {
  return HelpBlock(474, 322,
                   {"Wenn Sie 'Escape' oder auf", "diesen Schalter klicken, wird",
                    "dieser Filterdialog verlassen", "und Sie kommen wieder in das",
                    "Hauptmenu, ohne das Original-", "bild zu bearbeiten."});
}

HelpPage FittedIntoWindow(const HelpPage& page, float bubbleW, float bubbleH, float windowW, float windowH) {
  HelpPage fitted = page;
  // A bubble's box: mirrored bubbles extend from the handle the other way.
  const auto box = [&](const HelpBubble& b, float& left, float& top) {
    left = b.sx < 0 ? b.x - bubbleW : b.x;
    top = b.sy < 0 ? b.y - bubbleH : b.y;
  };
  // Each line moves with the last bubble drawn under its start.
  std::vector<int> owner(page.lines.size(), -1);
  // A later bubble overwrites an earlier owner, so a line inside two overlapping boxes follows the
  // last one drawn. Owners are found from the unmoved boxes, before any shift.
  for (size_t i = 0; i < page.bubbles.size(); ++i) {
    float left, top;
    box(page.bubbles[i], left, top);
    for (size_t j = 0; j < page.lines.size(); ++j) {
      const HelpLine& line = page.lines[j];
      if (line.x >= left && line.x < left + bubbleW && line.y >= top && line.y < top + bubbleH) owner[j] = int(i);
    }
  }
  for (size_t i = 0; i < page.bubbles.size(); ++i) {
    float left, top;
    box(page.bubbles[i], left, top);
    // A box past the left edge moves right by its overhang. Otherwise the min with 0 moves it left
    // only when its right edge passes windowW: left 700, width 150 and window 800 give dx = -50.
    const float dx = left < 0 ? -left : std::min(0.0f, windowW - (left + bubbleW));
    const float dy = top < 0 ? -top : std::min(0.0f, windowH - (top + bubbleH));
    fitted.bubbles[i].x += dx;
    fitted.bubbles[i].y += dy;
    for (size_t j = 0; j < page.lines.size(); ++j)
      if (owner[j] == int(i)) {
        // The float shift is truncated for the integer line positions, so a fractional dx can
        // leave a line up to a pixel off.
        fitted.lines[j].x += int(dx);
        fitted.lines[j].y += int(dy);
      }
  }
  return fitted;
}

void RunHelpMode(const HelpPage& shown, const std::function<void()>& underBubbles) {
  const HelpPage page = FittedIntoWindow(shown, float(ImageW(BubbleImage)), float(ImageH(BubbleImage)), 800, 600);
  ApplyButton.show_without_action();
  if (underBubbles) underBubbles();
  for (const HelpBubble& b : page.bubbles) {
    SetDrawScale(b.sx, b.sy);
    DrawImageFrame(BubbleImage, b.x, b.y, 0);
  }
  SetDrawScale(1, 1);
  SetColor(0, 0, 0);
  for (const HelpLine& line : page.lines) DrawTextAt(line.text, float(line.x), float(line.y));
  Flip(-1);
  // The first input ends the page. While that input is an Escape, the loop waits for further
  // input, so the dialog only sees input after the Escape.
  Action.wait();
  if (Action.Close) EndProgram();
  while (Action.Escape) {
    Action.wait();
    if (Action.Close) EndProgram();
  }
  SetColor(255, 255, 255);
}
