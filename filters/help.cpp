#include "filters/help.h"

#include "app/shared.h"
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

void RunHelpMode(const HelpPage& page, const std::function<void()>& underBubbles) {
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
  Action.wait();
  if (Action.Close) EndProgram();
  while (Action.Escape) {
    Action.wait();
    if (Action.Close) EndProgram();
  }
  SetColor(255, 255, 255);
}
