// The program ended from outside: SIGTERM, SIGINT and SIGHUP sent to a child running the launcher
// and the real game window on the offscreen platform close the editor's window (its board stored),
// keep the set's unsaved edits as the recovered set and end the child as the signal would; the next
// start offers the recovered set, and removes one that holds nothing new.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CMap.h"
#include "game/core/Editing.h"
#include "game/core/Recovery.h"
#include "game/host/MainUtDX.h"
#include "game/launcher/Menu.h"
#include "game/launcher/Signals.h"
#include "game/objects/System.h"
#include "tests/common/ScratchFolder.h"
#include "tests/common/Waiting.h"

extern char** environ;

namespace {

std::string ProgramPath;  // this test program, which is also the child
const char* const ChildOption = "--launcher-child";
const char* const Ready = "editing\n";

// The cell the child raises in the editor.
constexpr int EditCol = 3, EditRow = 3;

// A stage set file whose stage 1 holds the figure and a toilet.
void WriteSet(const std::string& path) {
  TMap map;
  map.Stages[1].Floor.fill(fkGround);
  map.Stages[1].Floor[CellIndex(8, 12)] = fkToilet;
  map.Stages[1].Object[CellIndex(8, 8)] = 1;
  SetMakerString(map.Stages[1], "me");
  ASSERT_TRUE(map.SaveStageFile(path));
}

// The child: the launcher as the program runs it, with the set in `file` loaded into the editor;
// with `edit` it starts the editor, raises a cell there and says so on stdout; without, it only
// waits. The signal then ends it.
int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString file = QString::fromLocal8Bit(argv[2]);
  const bool edit = std::strcmp(argv[3], "edit") == 0;
  int signo = 0, result = 0;
  {
    TMenuForm launcher;
    launcher.RunGameWindow = RunGameWindow;
    launcher.EndGameWindow = EndRunningGameWindow;
    launcher.Dialogs.OpenStageFile = [file](QWidget*, const QString&) { return file; };
    launcher.Dialogs.AskRecovery = [](QWidget*, const QString&) { return false; };
    TEndingSignals ending([&launcher](int caught) { launcher.EndBySignal(caught); });
    launcher.show();
    QTimer::singleShot(0, &launcher, [&launcher, edit] {
      launcher.EditMenuLoadClick();
      if (!edit) {
        std::fputs(Ready, stdout);
        std::fflush(stdout);
        return;
      }
      launcher.ToolBarEdit->setChecked(true);
      launcher.ToolBarEditClick();
      launcher.ExclusiveCheck->setChecked(false);
      launcher.MidiCheck->setChecked(false);
      launcher.FrameCheck->setChecked(false);
      launcher.SystemMenuStartClick();  // the game window, modally
    });
    QTimer editor;
    editor.setInterval(20);
    QObject::connect(&editor, &QTimer::timeout, [&editor] {
      auto* window = dynamic_cast<TBasic*>(QApplication::activeModalWidget());
      if (!window || !window->FrameHookOn() || window->Game.System.FrameNo < 2) return;
      editor.stop();
      RaiseCell(window->Game, EditCol, EditRow);  // as "+" on that cell does, between two frames
      std::fputs(Ready, stdout);
      std::fflush(stdout);
    });
    if (edit) editor.start();
    if (!launcher.EndingSignal()) result = QApplication::exec();
    signo = launcher.EndingSignal();
  }
  if (signo != 0) EndAsSignalled(signo);
  return result;
}

// A child started with its stdout on a pipe.
struct TChild {
  pid_t Pid = -1;
  int Out = -1;
  ~TChild() {
    if (Out >= 0) close(Out);
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
  }
  // Reads stdout until `text` has come; false at the deadline or the child's end.
  bool WaitFor(const std::string& text) {
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + testwait::Deadline;
    while (seen.find(text) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd wait{Out, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(std::min<long>(left.count(), 1000))) <= 0) continue;
      char buffer[256];
      ssize_t got = read(Out, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  // Waits for the child's end; its wait status, or -1 at the deadline.
  int WaitForEnd() {
    int status = 0;
    bool ended = testwait::WaitUntil([&] { return waitpid(Pid, &status, WNOHANG) == Pid; });
    if (!ended) return -1;
    Pid = -1;
    return status;
  }
};

std::unique_ptr<TChild> StartChild(const std::string& dataHome, const std::string& file, bool edit) {
  auto child = std::make_unique<TChild>();
  int ends[2];
  if (pipe(ends) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.push_back(*e);
  env.push_back("XDG_DATA_HOME=" + dataHome);
  env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string mode = edit ? "edit" : "wait";
  std::vector<std::string> args = {ProgramPath, ChildOption, file, mode};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The child gets the default actions, whatever the test runner set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&defaults, signo);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  int failed = posix_spawn(&child->Pid, ProgramPath.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[1]);
  child->Out = ends[0];
  if (failed) {
    child->Pid = -1;
    return nullptr;
  }
  return child;
}

// Points the user's data folder somewhere else for a while.
class TDataHome {
 public:
  explicit TDataHome(const std::string& folder) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    Previous = previous ? previous : "";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
  }
  ~TDataHome() { setenv("XDG_DATA_HOME", Previous.c_str(), 1); }

 private:
  std::string Previous;
};

// A launcher shown with its dialogs answering from the test: the recovered set loaded or not.
struct TLauncher {
  explicit TLauncher(bool load) {
    Form.Dialogs.AskRecovery = [this, load](QWidget*, const QString& text) {
      Questions << text;
      return load;
    };
    Form.Dialogs.Warning = [this](QWidget*, const QString& text) { Warnings << text; };
    Form.Dialogs.AskSave = [](QWidget*, const QString&) { return TMenuDialogs::TAnswer::Discard; };
    Form.RunGameWindow = [](QWidget*, TGame&) {};
    Form.show();
  }
  TMenuForm Form;
  QStringList Questions, Warnings;
};

TEST(EndingBySignal, TheEditorsBoardIsKeptAsTheRecoveredSetAndTheNextStartOffersIt) {
  struct Case {
    const char* name;
    int signo;
    bool edit;  // the editor runs with a board not stored
  };
  const Case cases[] = {
      {"SIGTERM in the editor", SIGTERM, true},
      {"SIGINT in the editor", SIGINT, true},
      {"SIGHUP in the editor", SIGHUP, true},
      {"SIGTERM in the launcher with nothing unsaved", SIGTERM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testfs::TScratchFolder scratch("tobrelle-ending");
    const std::string file = scratch.File("mine.mdf"), dataHome = scratch.File("data");
    const std::string folder = dataHome + "/Tobrelle";
    WriteSet(file);
    std::unique_ptr<TChild> child = StartChild(dataHome, file, c.edit);
    ASSERT_TRUE(child) << "the child did not start";
    ASSERT_TRUE(child->WaitFor(Ready)) << "the child did not get ready";
    ASSERT_EQ(kill(child->Pid, c.signo), 0);
    int status = child->WaitForEnd();
    ASSERT_NE(status, -1) << "the child did not end";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signo) << "status " << status;

    TRecoveryFound found = FindRecoveredSet(folder);
    if (!c.edit) {
      EXPECT_EQ(found.State, TRecoveryState::None) << "nothing to keep";
      continue;
    }
    ASSERT_EQ(found.State, TRecoveryState::Differs);
    EXPECT_EQ(found.BelongsTo, file);
    EXPECT_EQ(found.Stages[1].Height[CellIndex(EditCol, EditRow)], 1) << "the board, stored into the set";
    EXPECT_EQ(MakerString(found.Stages[1]), "me");

    TDataHome home(dataHome);
    TLauncher next(true);
    ASSERT_EQ(next.Questions.size(), 1) << "the next start offers it";
    EXPECT_TRUE(next.Questions.front().contains(QStringLiteral("mine.mdf")));
    EXPECT_EQ(next.Form.Map()->Stages[1].Height[CellIndex(EditCol, EditRow)], 1);
    EXPECT_TRUE(next.Form.HasUnsavedEdits()) << "loaded as unsaved";
    EXPECT_TRUE(next.Form.ToolBarEdit->isChecked()) << "in the editor";
    EXPECT_EQ(next.Form.FileNameEdit->text(), QStringLiteral("mine.mdf"));
    EXPECT_EQ(FindRecoveredSet(folder).State, TRecoveryState::None) << "removed once loaded";
  }
}

// What the next start does with what the folder holds.
TEST(RecoveredSetAtStart, IsOfferedWhenItDiffersAndRemovedOrSetAsideOtherwise) {
  struct Case {
    const char* name;
    bool edited;  // the recovered set differs from its file
    bool load;    // the answer
    bool broken;  // "recovered.mdf" is not a stage set
    bool asked;
    bool loaded;  // the launcher's set is the recovered one
    bool warned;
  };
  const Case cases[] = {
      {"differs, thrown away", true, false, false, true, false, false},
      {"differs, loaded", true, true, false, true, true, false},
      {"identical to its file: removed without a word", false, true, false, false, false, false},
      {"short: set aside with a warning", false, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testfs::TScratchFolder scratch("tobrelle-recovered");
    const std::string file = scratch.File("mine.mdf"), dataHome = scratch.File("data");
    const std::string folder = dataHome + "/Tobrelle";
    WriteSet(file);
    TMap set;
    ASSERT_TRUE(set.LoadStageFile(file));
    if (c.edited) set.Stages[2].Height[0] = 4;
    KeepRecoveredSet(folder, set.Stages, file);
    if (c.broken) std::filesystem::resize_file(RecoveredSetPath(folder), 100);

    TDataHome home(dataHome);
    TLauncher next(c.load);
    EXPECT_EQ(next.Questions.size(), c.asked ? 1 : 0);
    EXPECT_EQ(next.Form.Map()->Stages[2].Height[0], c.loaded ? 4 : 0);
    EXPECT_EQ(next.Form.HasUnsavedEdits(), c.loaded);
    EXPECT_EQ(next.Warnings.size(), c.warned ? 1 : 0);
    EXPECT_FALSE(std::filesystem::exists(RecoveredSetPath(folder))) << "settled either way";
    EXPECT_FALSE(std::filesystem::exists(RecoveredFromPath(folder)));
    EXPECT_EQ(std::filesystem::exists(RecoveredSetPath(folder) + ".bad"), c.broken);
  }
}

// With nowhere to keep the set (no data folder) the launcher says so on stderr and writes nothing.
TEST(RecoveredSetAtStart, NoDataFolderKeepsNothingAndSaysSo) {
  const char* previousHome = std::getenv("HOME");
  const std::string home = previousHome ? previousHome : "";
  TDataHome data("");
  unsetenv("HOME");
  TLauncher launcher(true);
  launcher.Form.Map()->Stages[1].Height[0] = 2;
  ASSERT_TRUE(launcher.Form.HasUnsavedEdits());
  testing::internal::CaptureStderr();
  launcher.Form.KeepUnsavedSet();
  std::string said = testing::internal::GetCapturedStderr();
  setenv("HOME", home.c_str(), 1);
  EXPECT_NE(said.find("no folder to keep them in"), std::string::npos) << said;
}

}  // namespace

int main(int argc, char** argv) {
  ProgramPath = std::filesystem::canonical("/proc/self/exe").string();
  if (argc >= 4 && std::strcmp(argv[1], ChildOption) == 0) return RunChild(argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testfs::TScratchFolder runtime("ending-tests-runtime"), data("ending-tests-data");
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tobrelle"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
