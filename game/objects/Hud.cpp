// Frame timing and the heads-up display.
#include "game/objects/Hud.h"

#include <cmath>
#include <cstdio>

#include "game/core/CMap.h"
#include "game/core/GameHost.h"
#include "game/core/Texts.h"
#include "game/objects/Sprites.h"
#include "game/objects/System.h"

namespace {
constexpr int WarmUpStart = -50;
constexpr std::uint32_t CaptionColour = 0x00FA32DC;  // RGB(220, 50, 250)
constexpr std::uint32_t MakerColour = 0x00D2E6FA;    // RGB(250, 230, 210)

// The pointer is kept on the board area in full screen and put near the bottom left.
void ConfineAfterActivation() {
  int width = ScreenWidth, height = ScreenHeight;
  GameHost->ConfinePointer(TRect{0, 0, width - 19, height - 24});
  GameHost->SetCursorPoint({20, height - 24});
}

void MeasureFrameRate(int n, std::uint32_t now) {
  if (now == GameHost->ActivationTick) return;
  GameSystem->FrameRate = (n + 50) * 1000.0 / static_cast<double>(now - GameHost->ActivationTick);
  if (!GameOptions.FrameSync) return;
  WalkFrame = std::max(1, static_cast<int>(std::lround(GameSystem->FrameRate * 0.2)));
  FaceCount = static_cast<int>(std::lround(GameSystem->FrameRate / 15));
}

void UpdateFrameTiming() {
  int n = GameHost->FrameCount;
  std::uint32_t now = GameHost->Now();
  if (n == WarmUpStart) {
    if (GameOptions.FullScreen) ConfineAfterActivation();
    GameHost->ActivationTick = now;
  } else if (n > WarmUpStart && n < 0) {
    MeasureFrameRate(n, now);
  }
  GameHost->FrameCount = n + 1;
}
}  // namespace

std::string StageCaption(unsigned level, int stage) {
  char number[16];
  std::snprintf(number, sizeof number, "%2d", stage);
  if (level >= 1 && level <= 5)
    return "IQ " + std::to_string(90 + 10 * level) + Wansung(" 수준 (") + number + Wansung(" 판)");
  return Wansung("사용자 정의 (") + number + Wansung(" 판)");
}

void FinishFrame() {
  UpdateFrameTiming();
  int x0 = (ScreenWidth - 312) / 2;
  GameHost->DrawSprite(x0, 10, true, sheet::CaptionBar, sheet::Surface);
  GameHost->PrintText(x0 + 78, 17, StageCaption(GameMap->Level, GameMap->NextStage - 1), true, CaptionColour);
  GameHost->PrintText(10, ScreenHeight - 26, Wansung("판구성 : ") + GameMap->MakerName, false, MakerColour);
  GameHost->PresentFrame(nullptr);
}
