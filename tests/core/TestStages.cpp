// Stages written as text for tests.
#include "TestStages.h"

#include <cstring>
#include <unistd.h>

#include "game/core/Keys.h"

std::filesystem::path FreshTestDir() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::path(::testing::TempDir()) /
             ("tobrelle-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TStageRecord StageFromText(const std::vector<std::string_view>& rows, const std::string& maker) {
  TStageRecord stage;
  std::memset(&stage, 0, sizeof stage);
  SetMakerString(stage, maker);
  stage.Floor.fill(fkGround);
  int nextBlock = 2;
  int row = 0;
  for (std::string_view line : rows) {
    for (int col = 0; col < static_cast<int>(line.size()) && col < BoardSize; ++col) {
      int i = CellIndex(col, row);
      char c = line[static_cast<std::size_t>(col)];
      switch (c) {
        case ',': stage.Floor[i] = fkGrass; break;
        case '-': stage.Floor[i] = fkPlanks; break;
        case '=': stage.Floor[i] = fkCobbles; break;
        case '~': stage.Floor[i] = fkWater; break;
        case '_': stage.Floor[i] = fkFilledWater; break;
        case 'x': stage.Floor[i] = fkMarked; break;
        case 'P': stage.Floor[i] = fkPile; break;
        case 'T': stage.Floor[i] = fkToilet; break;
        case '#': stage.Floor[i] = fkCobbles; stage.Height[i] = 1; break;
        case '@': stage.Object[i] = 1; break;
        case 'o': stage.Object[i] = static_cast<std::uint8_t>(nextBlock++); break;
        case 'O': stage.Floor[i] = fkMarked; stage.Object[i] = static_cast<std::uint8_t>(nextBlock++); break;
        default:
          if (c >= '1' && c <= '9') stage.Height[i] = static_cast<std::uint8_t>(c - '0');
          break;
      }
    }
    ++row;
  }
  return stage;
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

TPoint GameTest::At(int n) {
  TCharacter* object = session.Object(n);
  return object ? TPoint{object->Col, object->Row} : TPoint{-1, -1};
}
