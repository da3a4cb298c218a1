#pragma once

struct HelpPage;

// The dialog of the main menu's "Vorschau" command: the edge of the filter preview square,
// 100..300 pixels, chosen with slider 3. Returns on apply or cancel.
void PreviewSizeDialog();

// Edge of the preview square for a slider value: 100 + 200 v, truncated.
int PreviewSizeForSlider(float value);

// The dialog's help page.
const HelpPage& PreviewSizeHelp();
