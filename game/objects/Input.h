// The pointer: its picture, the hover box, clicks in play and the editor controls.
#pragma once

// Once per frame after the board is drawn. With interactive false (the menu is
// open) only the follow step and the pointer picture are done.
void UpdatePointer(bool interactive);
