// What the game driver asks of the board view each frame: the board, the pointer with its
// clicks, the frame's end with the HUD, the menu, and the sprite tables at start. The
// board objects (game/objects) define these; the rules never reach the drawing otherwise.
#pragma once

class TGame;

// Draws the part of the board around the player figure.
void RenderBoard(TGame& game);
// While Tab is held, draws the whole board at once with the stage's counters (instead of
// RenderBoard) and answers true; otherwise draws nothing and answers false.
bool DrawOverviewIfHeld(TGame& game);
// Once per frame after the board is drawn. With interactive false (the menu is
// open) only the follow step and the pointer picture are done.
void UpdatePointer(TGame& game, bool interactive);
// Measures the frame rate after each activation (and, with frame
// synchronisation, sets WalkFrame and FaceCount from it), draws the caption bar
// and the maker line, then presents the whole back surface.
void FinishFrame(TGame& game);
// The open menu's answer to this frame's keys: -1 while open, 0 for cancel, or the number of the
// chosen item; 0 when no menu is open.
int MenuInput(TGame& game);
// Prints the open menu.
void DrawMenu(TGame& game);
// Builds the floor tiles and figure pictures from the sprite sheet's layout.
void BuildSpriteTables(TGame& game);
