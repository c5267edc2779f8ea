// What the hint and the editor's check show: marks on the board, texts over it (also that a
// stage is empty, or that the editor stored the board, and the board's notice), and the question
// asked before an unsolvable board is stored.
#pragma once

class TGame;

// The block of the next push and the cells its slide crosses, over the board just drawn.
void DrawHintMarks(TGame& game);
// The lost-stage warning, the empty-stage notice, the hint's and the editor check's texts, the store
// and leave questions and the notice that the board was stored.
void DrawHintTexts(TGame& game);
// The notice over the board (game.Notice), under the hint's line; a line wider than the screen is
// broken into lines that fit.
void DrawNotice(TGame& game);
