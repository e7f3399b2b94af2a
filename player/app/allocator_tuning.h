// The C library allocator's settings for the player's process.
#pragma once

// Caps the allocator's arenas and turns off its fast bins; call first thing
// in main, before any thread starts. Does nothing outside glibc.
void TuneAllocator();
