/*
 * The browser backend: the screen model in a web page, through emscripten
 * (browser.cpp); the program starts in run.cpp as on every host.
 */
#pragma once

#include <string>

#include "console/backend.h"
#include "console/run.h"

namespace con {

// The page's backend, made once: the cells drawn on its canvas, keys from
// its queue, tones through its audio.
Backend* make_browser_backend(const Options& opt);

// Shows the page the words with which the program refuses to start, as the
// end of the game (code page 437, line feeds kept).
void show_refusal(const std::string& text);

}  // namespace con
