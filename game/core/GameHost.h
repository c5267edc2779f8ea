// The whole contract between the running game and the display host that shows it.
//
// The game driver, the board objects and the menu reach the screen, the keys, the
// pointer, the clock and the sound only through TGameHost. The window host fills
// it in with surfaces and a real clock; the headless host (HeadlessSession.h)
// fills it in with a scripted key state and a fake clock, so the rules and the
// driver run without a display.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/Geometry.h"

class TGameHost {
 public:
  virtual ~TGameHost() = default;

  // --- Drawing primitives into the back surface.
  // Copies a rectangle of sprite surface `surface` with its colour key; `exact`
  // places the top-left corner at (x, y), otherwise the foot point.
  virtual void DrawSprite(int x, int y, bool exact, const TRect& source, int surface) = 0;
  // Prints a Wansung string with its first cell's top-left corner at (x, y);
  // colour is 0x00BBGGRR.
  virtual void PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour) = 0;
  // Colour-fills the whole back surface.
  virtual void FillBackSurface(std::uint32_t colour) = 0;
  // Fills a rectangle of the back surface (right and bottom exclusive, cut to the
  // surface) with a colour 0x00BBGGRR; on 8 bits the nearest palette entry.
  virtual void FillRect(const TRect& area, std::uint32_t colour) = 0;
  // Shows the back surface, or the given part of it stretched over the whole view.
  virtual void PresentFrame(const TRect* source) = 0;
  // The board picture is drawn between these two calls, and nothing else is: a host
  // may keep the board and, when the next one is drawn with the same sprites, put it
  // back only where drawing since has changed it.
  virtual void BeginBoard() {}
  virtual void EndBoard() {}

  // --- The game window.
  // Asks the host to close the game window; the host then calls GameShutDown.
  virtual void CloseGameWindow() = 0;

  // --- Sound. A tune that cannot be played stops nothing: PlayMusic answers why (the reason
  // alone, without the name) and the game goes on without music; it answers nothing when the
  // tune plays, or when there is no audio to play it on. A missing sound is silent.
  virtual std::string PlayMusic(const std::string& fileName) = 0;
  virtual void CloseMusic() = 0;
  virtual void PlaySound(const std::string& fileName) = 0;

  // --- Input.
  // Held in the high byte, pressed-since-last-query in the low byte; 0 for every
  // key while the game window lacks the focus (a press then stays pending). The game
  // reads the press of every key it uses, so a press must be kept until it is queried,
  // however soon the key is let go.
  virtual std::int16_t KeyState(int key) = 0;
  // The same without the focus test; used to discard presses at game start.
  virtual std::int16_t AsyncKeyState(int key) = 0;
  // Pointer position in back-surface pixels, and moving it there.
  virtual TPoint GetCursorPoint() = 0;
  virtual void SetCursorPoint(TPoint point) = 0;
  // Keeps the pointer inside an area of back-surface pixels (right and bottom
  // exclusive) until the game ends.
  virtual void ConfinePointer(const TRect& area) = 0;

  // --- Clock: milliseconds, only differences are meaningful.
  virtual std::uint32_t Now() = 0;

  // --- Frame timing state of the display: the host sets FrameCount to -50 and
  // ActivationTick to Now() at every activation; FinishFrame advances FrameCount.
  std::int32_t FrameCount = -50;
  std::uint32_t ActivationTick = 0;
};
