// What the hint and the editor's check show: marks on the board, texts over it, and the
// question asked before an unsolvable board is stored.
#pragma once

class TGame;

// The block of the next push and the cells its slide crosses, over the board just drawn.
void DrawHintMarks(TGame& game);
// The lost-stage warning, the hint's and the editor check's texts, and the store question.
void DrawHintTexts(TGame& game);
