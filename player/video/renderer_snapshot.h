// A snapshot of a renderer's current picture as a JPEG file named by the
// local time (SaveSnapshotFile: the snapshot folder, or the save service's
// destination in a protected-mode process).
#pragma once

#include "platform/base/wintypes.h"
#include "player/video/video_render.h"

// The renderer's picture size; false without a picture.
bool RendererPictureSize(UMC::VideoRender& renderer, int& width, int& height);

// False when the renderer had no picture to save.
bool SaveRendererSnapshot(HWND owner, UMC::VideoRender& renderer);
