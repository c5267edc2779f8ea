// The display side of the game window: DirectDraw-like set-up in full screen or a
// window, the back surface every frame is drawn into, presentation, loss and
// restore, the text plotters, and the two drawing primitives of the game.
//
// The window side (a Qt window, or none at all for the memory host) owns one
// TDirectDrawHost and forwards the game's drawing calls to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Geometry.h"
#include "platform/DirectDraw.h"
#include "platform/Window.h"

// Pixel layout of the back surface; the text plotters depend on it.
enum TPixelKind : std::uint8_t { pkOther, pkPalette8, pkRgb565, pkRgb555, pkBgr565, pkRgb24, pkBgr24, pkRgb32 };

// The pixel kind of a display of bytesPerPixel bytes whose red mask is redMask.
TPixelKind PixelKindFor(int bytesPerPixel, std::uint32_t redMask);

// Bitmap name of sprite surface n: "Vimb" followed by n.
std::string ImageName(const std::string& base, int n);

// Whether a DirectDraw call is finished (true) or must be made again; restores
// lost surfaces on the way.
class TDirectDrawHost {
 public:
  static constexpr int ImageCount = 1;

  // The host draws on `display`; window is where its picture appears (its client
  // area's position on the display is where a windowed frame goes).
  TDirectDrawHost(platform::Display& display, platform::HWND window);
  // Releases every DirectDraw object (as the tear-down does).
  ~TDirectDrawHost();
  TDirectDrawHost(const TDirectDrawHost&) = delete;
  TDirectDrawHost& operator=(const TDirectDrawHost&) = delete;

  // The one-time set-up: exclusive full screen at ScreenWidth x ScreenHeight x
  // BytesPerPixel, or a window at the display's depth (which replaces
  // BytesPerPixel). Raises TGameError with the Korean text of the failing step.
  void SetUp(bool exclusive);
  // Brings the text library up with the plotter of the pixel kind.
  void StartText();
  // Brings the text library down.
  void StopText();
  // Releases everything (safe to call twice).
  void Release();

  bool CheckDDResult(platform::HRESULT result);
  platform::HRESULT RestoreSurfaces();
  void ReloadImages();
  void LockBackSurface();
  void UnlockBackSurface();

  // Shows the back surface (or its `source` part stretched over the whole view).
  void PresentFrame(const TRect* source);
  // Copies a clipped, colour-keyed picture of sprite surface `surface`.
  void DrawSprite(int x, int y, bool exact, const TRect& source, int surface);
  // Prints a Wansung string through the text library, the surface locked around it.
  void PrintText(int x, int y, const std::string& text, bool outline, std::uint32_t colour);
  // Fills the back surface with a colour value (a stored pixel value).
  void FillBackSurface(std::uint32_t colour);
  // Fills a rectangle, cut to the back surface, with a colour 0x00BBGGRR (on 8 bits
  // the nearest entry of the surface's palette).
  void FillRect(const TRect& area, std::uint32_t colour);

  // The plot routines handed to the text library (they draw into the current
  // host's locked back surface and ignore points outside it).
  static void PlotPixel8(std::int32_t x, std::int32_t y, std::int32_t colour);
  static void PlotPixelRgb(std::int32_t x, std::int32_t y, std::int32_t colour);

  // The board picture is drawn between BeginBoard and EndBoard. Its sprites are
  // gathered first: when they are the very ones of the last board, the board kept
  // from then is put back where drawing since has changed it, instead of drawing
  // it all again; otherwise they are drawn and the new board is kept.
  void BeginBoard();
  void EndBoard();
  // Whether boards are kept at all (on by default; off draws every board in full
  // and shows every frame whole).
  bool KeepBoards = true;
  // How many boards were put back instead of drawn.
  int BoardsPutBack = 0;

  // The parts of the display the last PresentFrame wrote (display coordinates).
  const std::vector<platform::RECT>& LastPresented() const { return Presented; }

  platform::Display& GetDisplay() { return *DisplayDevice; }
  bool FullScreen() const { return Exclusive; }

  platform::DirectDraw* DirectDraw = nullptr;
  platform::DirectDrawSurface* PrimarySurface = nullptr;
  platform::DirectDrawSurface* BackSurface = nullptr;
  platform::DirectDrawClipper* Clipper = nullptr;
  platform::DirectDrawPalette* Palette = nullptr;
  platform::DirectDrawSurface* Images[ImageCount + 1] = {};  // 1..ImageCount
  platform::DDSURFACEDESC LockDesc{};
  bool Locked = false;
  TPixelKind PixelKind = pkOther;

 private:
  void SetUpFullScreen();
  void SetUpWindowed();
  void LoadImagesAndKeys();
  void DetectPixelKind();

  struct TSpriteCall {
    int X, Y;
    bool Exact;
    TRect Source;
    int Surface;
    bool operator==(const TSpriteCall&) const = default;
  };
  // Where a sprite call lands: its top-left corner and source rectangle, cut to the surface.
  void Place(const TSpriteCall& call, int& x, int& y, platform::RECT& source) const;
  platform::RECT Landing(const TSpriteCall& call) const;
  // Draws a call (only its part inside `clip` when given); a board's own calls are not noted
  // as drawn on.
  void Blit(const TSpriteCall& call, const platform::RECT* clip = nullptr, bool board = false);
  // Notes a rectangle of the back surface drawn on outside the board (cut to it).
  void Touch(platform::RECT area);
  void TouchAll();
  void ForgetBoard();
  void PlayBoard();
  void DropBoard();

  bool Recording = false;
  std::vector<TSpriteCall> BoardCalls, LastBoardCalls;
  bool BoardKept = false;
  std::vector<std::uint8_t> KeptBoard;
  std::vector<platform::RECT> Drawn;    // drawn on since the board was kept or put back
  std::vector<platform::RECT> Changed;  // changed since the last presentation
  bool ChangedAll = true;
  bool LastPresentWhole = false;
  int LastPresentLeft = 0, LastPresentTop = 0;
  std::vector<platform::RECT> Presented;

  platform::Display* DisplayDevice;
  platform::HWND Window;
  bool Exclusive = false;
  bool TextStarted = false;
};

// Makes the embedded pictures of the game (the sprite sheet VIMB1) known to the
// program's resources; safe to call more than once.
void InstallGameResources();
