// The tile layout of the live page: one tile per camera record.
#pragma once

#include <vector>

#include "platform/ui/dialog.h"
#include "player/core/camera_record.h"

class CLayoutDlg : public CDialog {
 public:
  CLayoutDlg() = default;

  // Gives every camera of the list a tile, in list order.
  void AssignCameras(CameraListHead* head);
  void PlayAllTiles();
  void StopAllTiles();

  int TileCount() const { return static_cast<int>(tiles_.size()); }
  int PlayingTileCount() const;

 private:
  struct Tile {
    CameraRecord camera;
    bool playing = false;
  };
  std::vector<Tile> tiles_;
};
