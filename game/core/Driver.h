// The game driver: start-up, one frame of the game-state machine, shut-down.
#pragma once

#include "game/core/Geometry.h"

class TGame;

// Starts a game: music, the stage set and first stage, the sprite tables, and
// drops key presses made before the game began.
void GameStartUp(TGame& game);
// One frame of the state machine (play, menu, the two zooms, the ending).
void GameFrame(TGame& game);
// Ends a game: frees the objects and closes the music.
void GameShutDown(TGame& game);
// The object updates of one play frame: the playback (or the figure's keys)
// first, then every object in number order; removed objects are destroyed.
void TickObjects(TGame& game);
// Draws the board (FrameNo + 1), then optionally the pointer and the frame's end. In a frame
// with the pointer, Tab held draws the overview instead of the board and takes no clicks.
void DrawFrame(TGame& game, bool pointer, bool finish);
// The centred source rectangle of a zoom transition t milliseconds from full size.
TRect ZoomRect(int t, int width, int height);

constexpr int ZoomMilliseconds = 700;
constexpr int EndingMilliseconds = 2100;
