// Help pages: speech bubbles and black text lines over a dialog, shown until the next input.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

struct HelpBubble {
  float x, y;    // the bubble's handle (its top-left corner before mirroring)
  float sx, sy;  // draw scale: -1 mirrors about the handle
};

struct HelpLine {
  int x, y;
  const char* text;
};

struct HelpPage {
  std::vector<HelpBubble> bubbles;  // drawn in this order
  std::vector<HelpLine> lines;      // drawn after all bubbles, in this order
};

// Lines of a text block starting at (x, y), 15 pixels apart.
std::vector<HelpLine> HelpBlock(int x, int y, std::initializer_list<const char*> lines);

// A page from its bubbles and its text blocks, in drawing order.
HelpPage MakeHelpPage(std::vector<HelpBubble> bubbles,
                      std::initializer_list<std::vector<HelpLine>> blocks);

// The page with every bubble moved into a window of windowW x windowH where the bubble, an image
// of bubbleW x bubbleH drawn at its handle, would stick out of it, and with it the lines that
// start inside it. The layout leaves some text blocks at the right edge less room than the
// program's font needs.
HelpPage FittedIntoWindow(const HelpPage& page, float bubbleW, float bubbleH, float windowW, float windowH);

// The blocks every filter dialog explains: the apply and the cancel button.
std::vector<HelpLine> ApplyHelpBlock();
std::vector<HelpLine> CancelHelpBlock();
inline constexpr HelpBubble kApplyBubble{430, 320, -1, 1};
inline constexpr HelpBubble kCancelBubble{460, 310, 1, 1};

// Shows the page (Apply button drawn without reacting, bubbles, lines), presents it and waits for
// the next input. The Escape that ends the page does not reach the dialog; a close request ends
// the program.
// `underBubbles` draws controls that stay visible on the page, before the bubbles.
void RunHelpMode(const HelpPage& page, const std::function<void()>& underBubbles = {});
