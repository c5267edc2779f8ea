// Stages written as text for tests.
#include "TestStages.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "game/core/Errors.h"
#include "game/core/Keys.h"
#include "tests/common/ScratchFolder.h"
#include "tests/common/Waiting.h"

namespace {
// The folders made for the test, removed when its program ends.
struct TMadeDirs {
  std::vector<std::filesystem::path> Dirs;
  ~TMadeDirs() {
    for (const auto& dir : Dirs) {
      // With an error code remove_all reports a failure instead of throwing, which in a destructor
      // would end the program.
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};
TMadeDirs MadeDirs;
}  // namespace

std::filesystem::path FreshTestDir() {
  // There is a current test only while one runs, so this must not be called from static
  // initialisation. A second call in the same test makes another folder.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = testfs::MakeUniqueFolder("tobrelle-" + std::string(test->test_suite_name()) + "-" + test->name());
  MadeDirs.Dirs.push_back(dir);
  return dir;
}

std::string GameErrorWithin(const std::function<void()>& body, const std::filesystem::path& fifo) {
  std::atomic<bool> done{false};
  std::string error;
  std::thread worker([&] {
    try {
      body();
    } catch (const TGameError& e) {
      error = e.what();
    }
    // Set last, after `error` is written. An exception other than TGameError would leave the
    // thread and terminate the program.
    done = true;
  });
  if (testwait::WaitUntil([&] { return done.load(); })) {
    worker.join();
    return error;
  }
  // Held open until the writer is done, so that its write finds a reader.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // Returns only if opening the FIFO frees `body`; a body stuck on anything else would hold the
  // test here.
  worker.join();
  if (reader >= 0) ::close(reader);
  return "hung";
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
  // Only fills the slot; the stage comes into play with the next start.
  session.Map().Stages[n] = StageFromText(rows);
}

void GameTest::Play(int stage) {
  Game().SelectedLevel = 0;
  Game().SelectedStage = stage;
  session.Start();
}

void GameTest::Tap(int key) {
  session.Host().Hold(key);
  // A step outlasts this one frame, so callers run more frames before they look at where the
  // figure ended.
  session.RunFrames(1);
  session.Host().Release(key);
}

void GameTest::ChooseMenuItem(int r) {
  Host().Press(vk::Escape);
  Frames(1);
  ASSERT_EQ(session.System().GameState, gsMenu);
  // The menu opens on item 1, so item 4 takes three presses of Down.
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
