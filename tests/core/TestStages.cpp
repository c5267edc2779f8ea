// Stages written as text for tests.
#include "TestStages.h"

#include <unistd.h>
#include <cstring>
#include <vector>

#include "game/core/Keys.h"
#include "tests/common/ScratchFolder.h"

namespace {
// The folders made for the test, removed when its program ends.
struct TMadeDirs {
  std::vector<std::filesystem::path> Dirs;
  ~TMadeDirs() {
    for (const auto& dir : Dirs) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};
TMadeDirs MadeDirs;
}  // namespace

std::filesystem::path FreshTestDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = testfs::MakeUniqueFolder("tobrelle-" + std::string(test->test_suite_name()) + "-" + test->name());
  MadeDirs.Dirs.push_back(dir);
  return dir;
}

const std::vector<std::string_view> WaterChannelRoom = {
    "###########",  //
    "#.o..~~~~.#",  //
    "#....~~~~.#",  //
    "#.o.o~~~~.#",  //
    "#....~~~~.#",  //
    "#@..o~~~~T#",  //
    "#.o..~~~~.#",  //
    "#....~~~~.#",  //
    "#.o.o~~~~.#",  //
    "#....~~~~.#",  //
    "###########",
};

TStageRecord StageFromText(const std::vector<std::string_view>& rows, const std::string& maker) {
  return StageRecordOf(ReadStageDrawing(rows), maker);
}

void GameTest::SetStage(const std::vector<std::string_view>& rows, int n) {
  session.Map().Stages[n] = StageFromText(rows);
}

void GameTest::Play(int stage) {
  Game().SelectedLevel = 0;
  Game().SelectedStage = stage;
  session.Start();
}

void GameTest::Tap(int key) {
  session.Host().Hold(key);
  session.RunFrames(1);
  session.Host().Release(key);
}

void GameTest::ChooseMenuItem(int r) {
  Host().Press(vk::Escape);
  Frames(1);
  ASSERT_EQ(session.System().GameState, gsMenu);
  for (int i = 1; i < r; ++i) {
    Host().Press(vk::Down);
    Frames(1);
  }
  Host().Press(vk::Return);
  Frames(1);
}

TPoint GameTest::At(int n) {
  TCharacter* object = session.Object(n);
  return object ? TPoint{object->Col, object->Row} : TPoint{-1, -1};
}
