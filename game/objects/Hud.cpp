// Frame timing and the heads-up display.
#include "game/objects/Hud.h"

#include <cmath>
#include <cstdio>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/GameHost.h"
#include "game/core/Texts.h"
#include "game/objects/HintView.h"
#include "game/objects/Sprites.h"

namespace {
constexpr int WarmUpStart = -50;
constexpr std::uint32_t CaptionColour = 0x00FA32DC;  // RGB(220, 50, 250)
constexpr std::uint32_t MakerColour = 0x00D2E6FA;    // RGB(250, 230, 210)

// The pointer is kept on the board area in full screen and put near the bottom left.
void ConfineAfterActivation(TGame& game) {
  int width = game.ScreenWidth, height = game.ScreenHeight;
  game.Host->ConfinePointer(TRect{0, 0, width - 19, height - 24});
  game.Host->SetCursorPoint({20, height - 24});
}

void MeasureFrameRate(TGame& game, int n, std::uint32_t now) {
  if (now == game.Host->ActivationTick) return;
  game.System.FrameRate = (n + 50) * 1000.0 / static_cast<double>(now - game.Host->ActivationTick);
  if (!game.Options.FrameSync) return;
  game.WalkFrame = std::max(1, static_cast<int>(std::lround(game.System.FrameRate * 0.2)));
  game.FaceCount = static_cast<int>(std::lround(game.System.FrameRate / 15));
}

void UpdateFrameTiming(TGame& game) {
  TGameHost& host = *game.Host;
  int n = host.FrameCount;
  std::uint32_t now = host.Now();
  if (n == WarmUpStart) {
    if (game.Options.FullScreen) ConfineAfterActivation(game);
    host.ActivationTick = now;
  } else if (n > WarmUpStart && n < 0) {
    MeasureFrameRate(game, n, now);
  }
  host.FrameCount = n + 1;
}
}  // namespace

std::string StageCaption(unsigned level, int stage) {
  char number[16];
  std::snprintf(number, sizeof number, "%2d", stage);
  if (level >= 1 && level <= 5)
    return "IQ " + std::to_string(90 + 10 * level) + Wansung(" 수준 (") + number + Wansung(" 판)");
  return Wansung("사용자 정의 (") + number + Wansung(" 판)");
}

void FinishFrame(TGame& game) {
  UpdateFrameTiming(game);
  TGameHost& host = *game.Host;
  int x0 = (game.ScreenWidth - 312) / 2;
  host.DrawSprite(x0, 10, true, sheet::CaptionBar, sheet::Surface);
  host.PrintText(x0 + 78, 17, StageCaption(game.Map.Level, game.Map.NextStage - 1), true, CaptionColour);
  host.PrintText(10, game.ScreenHeight - 26, Wansung("판구성 : ") + game.Map.MakerName, false, MakerColour);
  DrawHintTexts(game);
  DrawNotice(game);
  host.PresentFrame(nullptr);
}
