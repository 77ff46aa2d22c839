/*
 * The PC's sixteen colours as light, and the high-contrast look that the
 * terminal and the page offer outside the original: every pair of colours
 * that text is drawn in stands out at a contrast of 4.5:1 or more, measured
 * as WCAG measures it, on the PC's exact colours and on the nearest entries
 * of the xterm-256 palette alike.
 */
#pragma once

namespace con {

// The RGB value (0xRRGGBB) of PC colour `pc` (0-15).
int pc_rgb(int pc);

// The xterm-256 entry nearest to PC colour `pc` (0-15), left out the
// palette's own sixteen, which terminals let their users change; and the RGB
// value of entry `index` (16-255): its colour cube and its greys.
int xterm_entry(int pc);
int xterm_rgb(int index);

// The contrast ratio of two RGB colours, from 1 to 21, by their relative
// luminance.
double contrast_ratio(int rgb_a, int rgb_b);

// Turns the high-contrast look on or off (off at start); and whether it is on.
void set_high_contrast(bool on);
bool high_contrast();

// The attribute that a cell of attribute `attr` shows in with high contrast:
// its own where its colours already stand out; else the same background
// (each window keeps its colour) with the foreground nearest to its own that
// stands out on it. A foreground equal to its background (text hidden on
// purpose) and the blink bit stay as they are.
unsigned char contrast_attr(unsigned char attr);

// The attribute a cell shows in now: `attr`, or with high contrast on its
// contrast_attr.
unsigned char shown_attr(unsigned char attr);

}  // namespace con
