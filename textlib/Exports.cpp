// The seven exported functions over the one process-wide renderer, and plotting into a window.
#include "textlib/Jamotype.h"

#include "textlib/WinHan.h"

#include "platform/Window.h"

#include <memory>

#if defined(_WIN32)
#define JAMOTYPE_EXPORT extern "C" __declspec(dllexport)
#else
#define JAMOTYPE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Library-wide state: unguarded, all calls come from one thread.
std::unique_ptr<jamotype::THangul> Renderer;
platform::HWND StoredWindow = nullptr;
platform::HDC StoredDC = nullptr;

void JAMOTYPE_CALL PlotOnDC(std::int32_t x, std::int32_t y, std::int32_t colour) {
  platform::SetPixel(StoredDC, x, y, platform::COLORREF(colour));
}

// Creates the renderer in the shaded style; an allocation failure leaves none, silently.
template <class... TArguments>
void CreateRenderer(TArguments... arguments) {
  try {
    Renderer = std::make_unique<jamotype::THangul>(arguments...);
    Renderer->HangulUnit = 1;
  } catch (...) {
    Renderer.reset();
  }
}

}  // namespace

JAMOTYPE_EXPORT void JAMOTYPE_CALL InitializeJt(TPlotRoutine plot) {
  if (!Renderer) CreateRenderer(plot);
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL InitializeJtHandle(platform::Window* window) {
  if (Renderer) return;
  StoredWindow = window;
  StoredDC = platform::GetDC(window);
  CreateRenderer(&PlotOnDC);
  if (!Renderer) FinalizeJt();
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL InitializeJtEx(TPlotRoutine plot, const char* asciiFontFile,
                                                  const char* hangulFontFile) {
  if (!Renderer) CreateRenderer(plot, asciiFontFile, hangulFontFile);
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL FinalizeJt() {
  Renderer.reset();
  if (StoredDC != nullptr) platform::ReleaseDC(StoredWindow, StoredDC);
  StoredDC = nullptr;
  StoredWindow = nullptr;
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL PrintHangul(std::int32_t x, std::int32_t y, const char* text, std::int32_t colour,
                                               std::uint8_t outline) {
  if (!Renderer) return;
  try {
    Renderer->Print(x, y, text, colour, outline);
  } catch (...) {
    // The library reports nothing; a failed copy of the text simply draws nothing more.
  }
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL SetHangulMode(std::int32_t mode) {
  if (Renderer) Renderer->HangulMode = std::uint8_t(mode);
}

JAMOTYPE_EXPORT void JAMOTYPE_CALL SetHangulUnit(std::int32_t unit) {
  if (Renderer) Renderer->HangulUnit = std::uint8_t(unit);
}
