/*
 * Maps each bitmap resource id to the maker that draws its image, and hands the whole table out
 * through PlayerBitmaps. Plain makers are listed by address; makers with arguments are wrapped in
 * captureless lambdas that fix the size, glyph, label or level. The live and playback pages list
 * the same top, left and bottom makers under their own ids. Only the right panels differ.
 */
#include "player/resources/player_bitmaps.h"

#include <iterator>

#include "player/resources/artwork_glyphs.h"
#include "player/resources/artwork_pictures.h"
#include "player/resources/resource.h"

namespace {

using namespace orvo::artwork;

// Strips are three states wide; the state sizes are the buttons' sizes.
const orvo::ui::ImageResource kBitmaps[] = {
    {IDB_LIVE_TOP, &TopBar},
    {IDB_LIVE_LEFT, &LeftEdge},
    {IDB_LIVE_BOTTOM, &BottomBar},
    {IDB_LIVE_RIGHT, &LiveRightPanel},
    {IDB_PLAYBACK_TOP, &TopBar},
    {IDB_PLAYBACK_LEFT, &LeftEdge},
    {IDB_PLAYBACK_BOTTOM, &BottomBar},
    {IDB_PLAYBACK_RIGHT, &PlaybackRightPanel},
    {IDB_LOGO, &Logo},
    {IDB_IDLE_PICTURE, &IdlePicture},
    {IDB_CLOCK_PLATE, &ClockPlate},
    {IDB_DATE_PLATE, &DatePlate},
    {IDB_DATE_BUTTON, &DateButton},
    {IDB_CAMERA_LIST, &CameraListIcon},
    {IDB_EXPORT_BACKGROUND, &ExportBackground},
    {IDB_DAY_GRAPH, [] { return GraphBackground(15); }},
    {IDB_HOUR_GRAPH, [] { return GraphBackground(30); }},
    {IDB_SLIDER_CHANNEL_LIVE, [] { return SliderChannel(148); }},
    {IDB_SLIDER_CHANNEL_PLAYBACK, [] { return SliderChannel(115); }},
    {IDB_SLIDER_THUMB, &SliderThumb},

    {IDB_LAYOUT_1, [] { return StateStrip(48, 44, &Layout1); }},
    {IDB_LAYOUT_1 + 1, [] { return StateStrip(48, 44, &Layout4); }},
    {IDB_LAYOUT_1 + 2, [] { return StateStrip(48, 44, &Layout6); }},
    {IDB_LAYOUT_1 + 3, [] { return StateStrip(48, 44, &Layout9); }},
    {IDB_LAYOUT_1 + 4, [] { return StateStrip(48, 44, &Layout10); }},
    {IDB_LAYOUT_1 + 5, [] { return StateStrip(48, 44, &Layout13); }},
    {IDB_LAYOUT_1 + 6, [] { return StateStrip(48, 44, &Layout16); }},
    {IDB_FULL_SCREEN, [] { return StateStrip(48, 44, &FullScreen); }},
    {IDB_CLOSE, [] { return StateStrip(20, 20, &Cross); }},
    {IDB_MINIMIZE, [] { return StateStrip(20, 20, &Bar); }},
    {IDB_PLAYBACK, [] { return StateStrip(206, 44, &Clock, "PLAYBACK"); }},
    {IDB_LIVE_VIEW, [] { return StateStrip(206, 44, &Camera, "LIVE VIEW"); }},
    {IDB_PLAY, [] { return StateStrip(48, 44, &Play); }},
    {IDB_STOP, [] { return StateStrip(48, 44, &Stop); }},
    {IDB_SNAPSHOT, [] { return StateStrip(73, 44, &Camera); }},
    {IDB_PC_REC, [] { return StateStrip(73, 44, &RecordDot, "REC"); }},
    {IDB_BACKUP, [] { return StateStrip(73, 44, &Download); }},
    {IDB_TILT_UP, [] { return StateStrip(44, 32, &ArrowUp); }},
    {IDB_TILT_DOWN, [] { return StateStrip(44, 32, &ArrowDown); }},
    {IDB_PAN_LEFT, [] { return StateStrip(32, 45, &ArrowLeft); }},
    {IDB_PAN_RIGHT, [] { return StateStrip(32, 45, &ArrowRight); }},
    {IDB_ZOOM_IN, [] { return StateStrip(50, 31, &Plus); }},
    {IDB_ZOOM_OUT, [] { return StateStrip(50, 31, &Minus); }},
    {IDB_FOCUS_NEAR, [] { return StateStrip(50, 31, &FocusNear); }},
    {IDB_FOCUS_FAR, [] { return StateStrip(50, 31, &FocusFar); }},
    {IDB_PRESET_SET, [] { return StateStrip(50, 31, &Pin, "SET"); }},
    {IDB_PRESET_GO, [] { return StateStrip(50, 31, &Pin, "GO"); }},
    {IDB_AUX_OUTPUT, [] { return StateStrip(152, 33, &Switch, "AUX OUT"); }},
    {IDB_EXPORT_START, [] { return StateStrip(93, 38, &Play, "START"); }},
    {IDB_EXPORT_STOP, [] { return StateStrip(93, 38, &Stop, "STOP"); }},
    {IDB_EXPORT_CLOSE, [] { return StateStrip(93, 38, &Cross, "CLOSE"); }},

    {IDB_TEMPERATURE, [] { return Thermometer(false); }},
    {IDB_TEMPERATURE_ALARM, [] { return Thermometer(true); }},
    {IDB_INPUT, &InputLamp},
    {IDB_MOTION, &MotionFigure},
    {IDB_BATTERY_0, [] { return Battery(0); }},
    {IDB_BATTERY_0 + 1, [] { return Battery(1); }},
    {IDB_BATTERY_0 + 2, [] { return Battery(2); }},
    {IDB_BATTERY_0 + 3, [] { return Battery(3); }},
    {IDB_BATTERY_0 + 4, [] { return Battery(4); }},
    {IDB_BATTERY_0 + 5, [] { return Battery(5); }},
    {IDB_CHARGE, &ChargeBolt},
    {IDR_BUSY_ANIMATION, &BusyFrames},
};

}  // namespace

// count must point to writable storage. The returned array has static storage, so the pointer
// stays valid for the whole program.
const orvo::ui::ImageResource* PlayerBitmaps(std::size_t* count) {
  *count = std::size(kBitmaps);
  return kBitmaps;
}
