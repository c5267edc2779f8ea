// Every frame of random walks through drawn stages, drawn by the fast copy kernels and again by
// the plain one-pixel-at-a-time copies, must show the same pixels at every depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "game/core/Driver.h"
#include "game/core/Keys.h"
#include "game/core/StageDrawing.h"
#include "game/host/MemoryHost.h"
#include "tests/common/DrawnStages.h"

namespace {

using platform::PixelLayout;

// Boards of every kind of floor the walks cross: water, marked floor, cobble and grass walls, a
// pile, many blocks, and rooms larger than the screen.
const std::vector<std::string_view> RoomOfPoolsAndAPile = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~########~~~~",
    "~~~~~#......#~~~~",
    "~~~~~##.....#~~~~",
    "~~~~~#.....x#~~~~",
    "~~~###P..#~.#~~~~",
    "~~~#.#.~....#~~~~",
    "~~~#..~x..o~#~~~~",
    "~~~#x.~..o~.#~~~~",
    "~~~#.#~oooo.#~~~~",
    "~~~#..#o.x..#~~~~",
    "~~~#..#...@.#~~~~",
    "~~~#...~o~#.#~~~~",
    "~~~#....x..~#~~~~",
    "~~~#########~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};
const std::vector<std::string_view> IslandOfBlocks = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~#~~~~~~~~~",
    "~~~~~~o.oo#~~~~~~",
    "~~~~~o;..@.~~~~~~",
    "~~~~~....~~~~~~~~",
    "~~~~~o.o#~T~~~~~~",
    "~~~~~~o~#~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};
const std::vector<std::string_view> GrassWalledRoom = {
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~;;;;;;;;;;;;~~~",
    "~~;.......o..;~~~",
    "~~;......#.o.;~~~",
    "~~;..;..~.xo.;;~~",
    "~~;..o;~...~~.;~~",
    "~~;.~.#.o.oo.#;~~",
    "~~;.~T.~..o.o.;~~",
    "~~;..#;@...#..;~~",
    "~~;;;;;;;;;;;;;~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~~"
};

struct Walk {
  const char* Name;
  const std::vector<std::string_view>* Stage;
  bool High;  // 800 x 600 or 640 x 480
  std::uint32_t Seed;
};

// A hash of everything the display shows.
std::uint64_t Shown(TMemoryHost& host) {
  platform::Display& screen = host.Screen();
  const std::uint8_t* p = screen.Pixels();
  const std::size_t size = std::size_t(screen.Pitch()) * std::size_t(screen.Height());  // a multiple of 16
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// The hashes of the frames of one walk: each frame a random key, pointer position or click, and
// every seventh frame also a zoomed presentation of a random centre rectangle.
std::vector<std::uint64_t> WalkFrames(PixelLayout layout, const Walk& walk, bool reference, int frames) {
  THeadlessSession session([layout] { return std::make_unique<TMemoryHost>(true, layout); });
  session.Game().Options.HighResolution = walk.High;
  session.Game().Options.FullScreen = 1;
  session.Game().SelectedLevel = 0;
  session.Game().SelectedStage = 1;
  session.Map().Stages[1] = StageRecordOf(ReadStageDrawing(*walk.Stage));
  session.Start();
  const int ScreenWidth = session.Game().ScreenWidth, ScreenHeight = session.Game().ScreenHeight;
  session.AnalysisBeforeEachFrame = true;  // a lost-stage warning shows at the same frame in both runs
  auto& host = static_cast<TMemoryHost&>(session.Host());
  host.Screen().SetReferenceCopies(reference);
  std::mt19937 random(walk.Seed);
  const int keys[] = {vk::Left, vk::Up, vk::Right, vk::Down};
  std::vector<std::uint64_t> shown;
  for (int frame = 0; frame < frames; ++frame) {
    int action = std::uniform_int_distribution<int>(0, 9)(random);
    int x = std::uniform_int_distribution<int>(-40, ScreenWidth + 40)(random);
    int y = std::uniform_int_distribution<int>(-40, ScreenHeight + 40)(random);
    if (action < 6)
      host.Press(keys[action % 4]);
    else if (action < 8)
      host.MovePointer({x, y});
    else
      host.Press(vk::LButton);
    session.RunFrames(1);
    shown.push_back(Shown(host));
    if (frame % 7 == 6) {
      TRect zoom = ZoomRect(std::uniform_int_distribution<int>(1, 400)(random), ScreenWidth, ScreenHeight);
      host.Display().PresentFrame(&zoom);
      shown.push_back(Shown(host));
    }
  }
  return shown;
}

TEST(FrameIdentityTest, FastCopiesDrawEveryFrameOfRandomWalksAsThePlainCopiesDo) {
  const Walk walks[] = {{"the room of pools and a pile", &RoomOfPoolsAndAPile, true, 11},
                        {"the corridor", &drawn::CorridorToTheToilet, false, 12},
                        {"the island of blocks", &IslandOfBlocks, true, 13},
                        {"the grass-walled room", &GrassWalledRoom, false, 14}};
  for (PixelLayout layout :
       {PixelLayout::Palette8, PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Rgb24, PixelLayout::Rgb32}) {
    for (const Walk& walk : walks) {
      SCOPED_TRACE(testing::Message() << platform::LayoutName(layout) << " " << walk.Name);
      std::vector<std::uint64_t> fast = WalkFrames(layout, walk, false, 60);
      std::vector<std::uint64_t> plain = WalkFrames(layout, walk, true, 60);
      ASSERT_EQ(fast.size(), plain.size());
      EXPECT_GT(std::set<std::uint64_t>(fast.begin(), fast.end()).size(), fast.size() / 4) << "the walk shows little";
      for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], plain[i]) << "frame " << i;
    }
  }
}

}  // namespace
