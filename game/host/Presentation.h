// Where the back surface appears in a window of any size, and when frames run:
// the sizing and pacing rules of the game window, kept free of Qt so that they
// can be checked on their own.
#pragma once

// The back surface's place in an area: as large as fits with its shape kept and
// centred. Smooth is set when the picture is shrunk (smooth filtering); otherwise
// the scale is a whole number and pixels are repeated as they are.
struct TPictureFit {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Smooth = false;
  // The picture's size over the surface's (the same for both axes).
  double Scale = 1;
};

// The largest whole-number scale of the surface that fits the area, or, when the
// area is smaller than the surface, the surface shrunk to fit it.
TPictureFit FitPicture(int areaWidth, int areaHeight, int surfaceWidth, int surfaceHeight);

// The game's frame rate: the display's refresh rate when frames are synchronised
// with it (60 when the rate reported is implausible), 15 otherwise, the rate the
// fixed walking speed is made for.
double FrameRateFor(bool frameSync, double refreshRate);

// Runs frames on a fixed schedule: at most one frame per period, never drifting
// when a timer fires a little late, and starting afresh (no burst of frames to
// catch up) after a pause longer than a period.
class TFramePacer {
 public:
  // The first frame is due at once; the next ones every 1000 / rate milliseconds.
  void Start(double now, double rate);
  // Milliseconds to wait from now until the next frame is due (0 when it is due).
  double Wait(double now) const;
  // Whether a frame is due now.
  bool Due(double now) const { return Wait(now) <= 0; }
  // Notes that a frame ran at now and schedules the next one.
  void FrameRun(double now);
  double Period() const { return PeriodMs; }

 private:
  double PeriodMs = 1000.0 / 60;
  double NextDue = 0;
};
