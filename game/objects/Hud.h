// The end of every shown frame: frame timing, the stage caption and maker line,
// and presentation.
#pragma once

#include <string>

#include "game/core/View.h"  // FinishFrame

// The caption of a stage: "IQ 120 수준 ( 7 판)" or "사용자 정의 (12 판)", in Wansung.
std::string StageCaption(unsigned level, int stage);
