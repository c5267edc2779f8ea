// A board put back from the last frame, and a frame shown only where it changed, must show the
// same pixels as a frame drawn and shown in full: standing still, with the pointer moving, on and
// after a step, with the hint text, the overview and the menu, across a zoom, with an animated pile,
// at every depth, in full screen and in a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "game/core/Driver.h"
#include "game/core/Keys.h"
#include "game/core/StageDrawing.h"
#include "game/host/MemoryHost.h"
#include "tests/common/DrawnStages.h"

namespace {

using platform::PixelLayout;

// One frame of the script: what is done before it runs, and its name for a failure.
struct TAction {
  const char* Name;
  std::function<void(TMemoryHost&, THeadlessSession&)> Before;
};

void Nothing(TMemoryHost&, THeadlessSession&) {}

std::vector<TAction> Script() {
  std::vector<TAction> script;
  auto add = [&script](const char* name, int times, std::function<void(TMemoryHost&, THeadlessSession&)> before) {
    for (int i = 0; i < times; ++i) script.push_back({name, i == 0 ? before : Nothing});
  };
  add("standing", 6, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({300, 200}); });
  add("pointer on another cell", 3, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({350, 260}); });
  add("pointer a pixel on", 3, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({351, 260}); });
  add("pointer at the corner", 3, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({0, 0}); });
  add("pointer off the surface", 3, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({-20, -30}); });
  add("pointer at the far corner", 3, [](TMemoryHost& host, THeadlessSession& session) {
    host.MovePointer({session.Game().ScreenWidth - 2, session.Game().ScreenHeight - 2});
  });
  add("a step", 12, [](TMemoryHost& host, THeadlessSession&) {
    host.MovePointer({320, 240});
    host.Press(vk::Right);
  });
  add("another step", 12, [](TMemoryHost& host, THeadlessSession&) { host.Press(vk::Down); });
  add("a hint", 8, [](TMemoryHost& host, THeadlessSession&) { host.Press(vk::H); });
  add("the overview", 5, [](TMemoryHost& host, THeadlessSession&) { host.Hold(vk::Tab); });
  add("after the overview", 5, [](TMemoryHost& host, THeadlessSession&) { host.Release(vk::Tab); });
  add("a zoom", 1, [](TMemoryHost& host, THeadlessSession& session) {
    TRect zoom = ZoomRect(200, session.Game().ScreenWidth, session.Game().ScreenHeight);
    host.Display().PresentFrame(&zoom);
  });
  add("the menu", 6, [](TMemoryHost& host, THeadlessSession&) { host.Press(vk::Escape); });
  add("the menu, pointer moved", 4, [](TMemoryHost& host, THeadlessSession&) { host.MovePointer({200, 150}); });
  add("after the menu", 6, [](TMemoryHost& host, THeadlessSession&) { host.Press(vk::Escape); });
  add("a click walk", 20, [](TMemoryHost& host, THeadlessSession&) {
    host.MovePointer({260, 300});
    host.Press(vk::LButton);
  });
  return script;
}

// A walled row of one block before a pile, which is drawn again every frame.
const std::vector<std::string_view> RowToAPile = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~########~~~~~",
    "~~~~#@.o..P#~~~~~",
    "~~~~########~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

// The display's bytes after every frame of the script, with boards kept or always drawn.
std::vector<std::vector<std::uint8_t>> ScriptFrames(PixelLayout layout, bool fullScreen,
                                                    const std::vector<std::string_view>& stage, bool keep,
                                                    int* putBack) {
  const bool high = fullScreen;
  THeadlessSession session([layout, fullScreen] { return std::make_unique<TMemoryHost>(fullScreen, layout); });
  session.Game().Options.HighResolution = high;
  session.Game().Options.FullScreen = fullScreen;
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  session.Map().Stages[1] = StageRecordOf(ReadStageDrawing(stage));
  session.Start();
  session.AnalysisBeforeEachFrame = true;  // the hint shows at the same frame in both runs
  auto& host = static_cast<TMemoryHost&>(session.Host());
  host.Display().KeepBoards = keep;
  std::vector<std::vector<std::uint8_t>> shown;
  for (const TAction& action : Script()) {
    action.Before(host, session);
    session.RunFrames(1);
    const platform::Display& screen = host.Screen();
    shown.emplace_back(screen.Pixels(), screen.Pixels() + std::size_t(screen.Pitch()) * screen.Height());
  }
  *putBack = host.Display().BoardsPutBack;
  return shown;
}

TEST(BoardKeepTest, FramesWithTheBoardPutBackShowWhatFramesDrawnInFullShow) {
  const std::vector<TAction> script = Script();
  for (PixelLayout layout : {PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb24, PixelLayout::Rgb32}) {
    for (auto [fullScreen, name, stage] :
         {std::tuple{true, "the corridor", &drawn::CorridorToTheToilet},
          std::tuple{false, "the corridor", &drawn::CorridorToTheToilet},
          std::tuple{true, "the row to a pile", &RowToAPile}, std::tuple{false, "the row to a pile", &RowToAPile}}) {
      SCOPED_TRACE(testing::Message() << platform::LayoutName(layout) << (fullScreen ? " full screen" : " window")
                                      << " " << name);
      int keptCount = 0, drawnCount = 0;
      auto kept = ScriptFrames(layout, fullScreen, *stage, true, &keptCount);
      auto drawn = ScriptFrames(layout, fullScreen, *stage, false, &drawnCount);
      ASSERT_EQ(kept.size(), drawn.size());
      EXPECT_EQ(drawnCount, 0);
      EXPECT_GT(keptCount, 20) << "the boards of standing still are put back";
      for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] == drawn[i]) continue;
        std::size_t at = 0;
        while (kept[i][at] == drawn[i][at]) ++at;
        FAIL() << "frame " << i << " (" << script[i].Name << ") differs first at byte " << at;
      }
    }
  }
}

}  // namespace
