/*
 * Each camera record is stored in a tile, and all tiles' playing flags are set or cleared
 * together. PlayingTileCount counts the tiles whose flag is set.
 */
#include "player/liveview/layout_dlg.h"

void CLayoutDlg::AssignCameras(CameraListHead* head) {
  tiles_.clear();
  // The tiles are cleared first, so calling this again replaces the tiles rather than adding to
  // them; a null head gives no tiles.
  for (CameraRecord* r = head ? *head : nullptr; r; r = r->Next) tiles_.push_back(Tile{*r, false});
}

void CLayoutDlg::PlayAllTiles() {
  for (auto& tile : tiles_) tile.playing = true;
}

void CLayoutDlg::StopAllTiles() {
  for (auto& tile : tiles_) tile.playing = false;
}

int CLayoutDlg::PlayingTileCount() const {
  int n = 0;
  for (const auto& tile : tiles_) n += tile.playing ? 1 : 0;
  return n;
}
