// Writes one picture of packed RGB rows as a JPEG file (the H.264 views'
// snapshots).
#pragma once

// `pixels` holds `height` rows of width x 3 bytes, top row first, bytes
// R, G, B, without row padding. `path` is a narrow (UTF-8) file name.
// Returns 1 when the whole file was written; -1 when it cannot be opened,
// the arguments are unusable or compressing or writing failed. A file that
// could not be written whole is removed, so a failed snapshot leaves
// nothing behind; an existing file at the path is replaced.
int SaveJpegFile(int width, const char* path, int height, const unsigned char* pixels);
