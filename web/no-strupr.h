/*
 * Forced into every source of the browser build, before anything else.
 *
 * Emscripten's C library declares strupr and strlwr globally in <string.h>;
 * the console has its own strupr, which the game calls unqualified through
 * "using namespace con", and two of them would be ambiguous. We take
 * <string.h> in first with the C library's pair renamed, so that its own
 * include guard keeps them renamed for good.
 */
#pragma once

#define strupr c_library_strupr
#define strlwr c_library_strlwr
#include <string.h>
#undef strupr
#undef strlwr
