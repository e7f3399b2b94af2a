// The C library allocator's arenas for the player's process.
#pragma once

// Caps the allocator's arenas; call first thing in main, before any
// thread starts. Does nothing outside glibc.
void LimitAllocatorArenas();
