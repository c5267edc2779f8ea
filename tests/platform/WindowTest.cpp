// The memory window: its client area, device contexts and pixel access.
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks the memory window through two routes to the same pixels: a device context with SetPixel
// and GetPixel, and WindowPixel directly. Contexts are counted per window, from GetDC until a
// matching ReleaseDC. The deleter lets a smart pointer destroy the window when a test ends,
// including after a failed assertion.
struct WindowDeleter {
  void operator()(Window* window) const { DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<Window, WindowDeleter>;

TEST(Window, StartsBlackWithTheGivenSize) {
  WindowPtr window(CreateMemoryWindow(7, 5));
  EXPECT_EQ(WindowWidth(window.get()), 7);
  EXPECT_EQ(WindowHeight(window.get()), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(WindowPixel(window.get(), x, y), RGB(0, 0, 0));
  EXPECT_EQ(OpenDCCount(window.get()), 0);
}

TEST(Window, SetPixelWritesTheClientAreaAndGetPixelReadsIt) {
  WindowPtr window(CreateMemoryWindow(4, 3));
  HDC dc = GetDC(window.get());
  ASSERT_NE(dc, nullptr);
  // (3, 2) is the last pixel of a 4 x 3 window, so a mix-up of width and height would be noticed.
  EXPECT_EQ(SetPixel(dc, 3, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(10, 20, 30));
  EXPECT_EQ(WindowPixel(window.get(), 3, 2), RGB(10, 20, 30));
  EXPECT_EQ(WindowPixel(window.get(), 2, 2), RGB(0, 0, 0));
  EXPECT_EQ(ReleaseDC(window.get(), dc), 1);
}

TEST(Window, PixelsOutsideTheClientAreaAreRefused) {
  WindowPtr window(CreateMemoryWindow(4, 3));
  HDC dc = GetDC(window.get());
  // The first four points lie one step past each edge and the fifth past two at once. The last is
  // far out, where an unchecked index would leave the memory altogether.
  const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-100000, 100000}};
  for (const auto& point : outside) {
    EXPECT_EQ(SetPixel(dc, point[0], point[1], RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, point[0], point[1]), CLR_INVALID);
    EXPECT_EQ(WindowPixel(window.get(), point[0], point[1]), CLR_INVALID);
  }
  EXPECT_EQ(SetPixel(nullptr, 0, 0, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  ReleaseDC(window.get(), dc);
}

TEST(Window, EachGetDCGivesANewContextUntilReleased) {
  WindowPtr window(CreateMemoryWindow(2, 2));
  WindowPtr other(CreateMemoryWindow(2, 2));
  HDC first = GetDC(window.get());
  HDC second = GetDC(window.get());
  EXPECT_NE(first, second);
  EXPECT_EQ(OpenDCCount(window.get()), 2);
  // A refused release must leave the context open, or the proper one on the next line would return
  // 0.
  EXPECT_EQ(ReleaseDC(other.get(), first), 0) << "not that window's context";
  EXPECT_EQ(ReleaseDC(window.get(), first), 1);
  EXPECT_EQ(ReleaseDC(window.get(), first), 0) << "second release";
  EXPECT_EQ(OpenDCCount(window.get()), 1);
  EXPECT_EQ(ReleaseDC(window.get(), second), 1);
  EXPECT_EQ(OpenDCCount(window.get()), 0);
}

TEST(Window, NullWindowsAreHarmless) {
  EXPECT_EQ(GetDC(nullptr), nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, nullptr), 0);
  EXPECT_EQ(WindowWidth(nullptr), 0);
  EXPECT_EQ(OpenDCCount(nullptr), 0);
  EXPECT_EQ(WindowPixel(nullptr, 0, 0), CLR_INVALID);
  DestroyWindow(nullptr);
}

TEST(Window, DestroyingAWindowFreesItsOpenContexts) {
  // Leak checkers see the difference; here it must simply not crash.
  Window* window = CreateMemoryWindow(2, 2);
  // The handle is dropped on purpose, so the context is still open when the window is destroyed.
  GetDC(window);
  DestroyWindow(window);
}

}  // namespace
}  // namespace platform
