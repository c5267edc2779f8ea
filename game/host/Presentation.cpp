// Sizing and pacing rules of the game window.
#include "game/host/Presentation.h"

#include <algorithm>
#include <cmath>

TPictureFit FitPicture(int areaWidth, int areaHeight, int surfaceWidth, int surfaceHeight) {
  TPictureFit fit;
  if (areaWidth <= 0 || areaHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return fit;
  int whole = std::min(areaWidth / surfaceWidth, areaHeight / surfaceHeight);
  if (whole >= 1) {
    fit.Scale = whole;
    fit.Width = surfaceWidth * whole;
    fit.Height = surfaceHeight * whole;
  } else {
    fit.Scale = std::min(double(areaWidth) / surfaceWidth, double(areaHeight) / surfaceHeight);
    fit.Width = std::max(1, static_cast<int>(std::lround(surfaceWidth * fit.Scale)));
    fit.Height = std::max(1, static_cast<int>(std::lround(surfaceHeight * fit.Scale)));
    fit.Smooth = true;
  }
  fit.Left = (areaWidth - fit.Width) / 2;
  fit.Top = (areaHeight - fit.Height) / 2;
  return fit;
}

double FrameRateFor(bool frameSync, double refreshRate) {
  if (!frameSync) return 15;
  // Below 24 or above 480 frames a second the report is taken for a wrong one.
  if (!(refreshRate >= 24 && refreshRate <= 480)) return 60;
  return refreshRate;
}

void TFramePacer::Start(double now, double rate) {
  PeriodMs = 1000.0 / (rate > 0 ? rate : 60);
  NextDue = now;
}

double TFramePacer::Wait(double now) const { return std::max(0.0, NextDue - now); }

void TFramePacer::FrameRun(double now) {
  NextDue += PeriodMs;
  // A frame more than a period late starts the schedule afresh from now.
  if (NextDue < now) NextDue = now + PeriodMs;
}
