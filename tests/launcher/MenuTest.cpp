// The launcher window: its controls, the start command, the user-defined set's dialogs, the
// makers grid, reset, load and save, hints, help and about.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

#include "Fixtures.h"
#include "game/host/DataFiles.h"
#include "game/launcher/Menu.h"
#include "game/launcher/Title.h"
#include "game/objects/System.h"
#include "tests/common/Waiting.h"
#include "textlib/WS2JH.h"

namespace {

// Runs act on the next modal window to appear (polled from the event loop), once.
void WhenModal(std::function<void(QWidget*)> act) {
  // The timer has no parent because this call returns before the modal window opens. The code that
  // opens the window then blocks in that window's own event loop, and the timer fires there. So
  // WhenModal has to be called before the click that opens the dialog, not after it.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped before act runs, because act may spin the event loop itself, as TypeAndAccept
      // does; a timer still running would then call act a second time on the same window. The
      // timer is freed with deleteLater since this code runs inside its own timeout signal.
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

// Types a file name into a file dialog, as a user would, and presses its accept button. The
// dialog reads its folder on a thread and, once that is done, picks the proposed file in its
// list (and may then ask whether to replace it); so any such question is answered "no" and the
// name typed again until the dialog takes it. A dialog that never does is
// cancelled, so that a failing test cannot hang.
void TypeAndAccept(QFileDialog* dialog, const QString& file) {
  // This is the object name that Qt's own file dialog gives its name field. A native platform
  // dialog has no such child widget, so the lookup would end the helper here.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  // The accept call below runs synchronously and may stop inside a "replace it?" box, so the loop
  // in this function cannot close that box. This timer can, since it fires from the box's event
  // loop. The dialog itself is skipped, otherwise the timer would cancel what is being tested.
  QTimer answerNo;
  answerNo.setInterval(20);
  QObject::connect(&answerNo, &QTimer::timeout, [dialog] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != dialog) modal->close();
  });
  answerNo.start();
  QDeadlineTimer deadline(testwait::DeadlineMs);
  // The first attempt is made at once; each later one first gives the event loop 50 ms, in which
  // the folder thread can report and change the selection. The loop ends when the dialog has
  // hidden itself or the deadline passes.
  for (int attempt = 0; dialog->isVisible() && !deadline.hasExpired(); ++attempt) {
    if (attempt > 0) QTest::qWait(50);
    // A file picked in the list wins over a typed name; typing clears the pick only while the
    // name field has the focus, which the offscreen platform need not give it.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clearSelection();
    name->setText(file);
    // Invoked by name because QFileDialog::accept is protected. The direct connection makes it run
    // before the loop looks at isVisible again.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  }
  if (dialog->isVisible()) {
    ADD_FAILURE() << "the dialog did not take " << file.toStdString();
    dialog->reject();
  }
}

// A stage set on disk whose makers are the given UTF-8 names (stage 1 first).
void WriteStageSet(const std::string& path, const std::vector<std::string>& makers) {
  // Stages counts from 1, so makers[0] goes to Stages[1]: {"하나", "둘"} fills stages 1 and 2, and
  // the other stages keep what a new TMap holds. Names are converted because the map stores
  // Wansung bytes. A failed ASSERT leaves only this helper; the test that called it carries on.
  TMap map;
  for (std::size_t i = 0; i < makers.size(); ++i) SetMakerString(map.Stages[i + 1], ws2jh::Utf8ToWansung(makers[i]));
  ASSERT_TRUE(map.SaveStageFile(path));
}

// Fixture that replaces the launcher's dialogs and game window with lambdas. Each lambda records
// what it was asked and returns a field the test has set beforehand, so no modal window blocks a
// test unless the test puts a real dialog back. The recorded lists and counters run on through the
// whole test, also across a second MakeForm; a test that needs them empty clears them itself.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobals();
    MakeForm();
  }
  // A fresh, shown launcher whose dialogs answer from the fixture's fields.
  void MakeForm() {
    // Destroys the old form before the new one is built. With the assignment below alone, the new
    // form would be constructed while the old one still existed.
    Form.reset();
    Form = std::make_unique<TMenuForm>();
    // The lambdas hold the fixture's this and read the answer fields when called, so a test can
    // change an answer between two clicks without setting the dialogs up again.
    Form->Dialogs.AskSave = [this](QWidget*, const QString& text) {
      Questions << text;
      return Answer;
    };
    Form->Dialogs.OpenStageFile = [this](QWidget*, const QString& proposed) {
      OpenProposals << proposed;
      return OpenAnswer;
    };
    Form->Dialogs.SaveStageFile = [this](QWidget*, const QString& proposed) {
      SaveProposals << proposed;
      return SaveAnswer;
    };
    Form->Dialogs.Information = [this](QWidget*, const QString& text) { Infos << text; };
    Form->Dialogs.Warning = [this](QWidget*, const QString& text) { Warnings << text; };
    Form->Dialogs.ShowTitle = [this](QWidget*) { ++Titles; };
    // Stands in for the game and returns at once. Visibility and options are sampled here because
    // by the time the start command returns, the launcher is shown again and the order of its
    // steps can no longer be seen.
    Form->RunGameWindow = [this](QWidget* parent, TGame& game) {
      ++Games;
      LauncherShownDuringGame = parent->isVisible();
      OptionsAtGame = game.Options;
    };
    Form->show();
  }
  void TearDown() override {
    // The form goes while the lists its lambdas write to are still alive. Left to the member
    // destructors it would go after them, since Form is declared first.
    Form.reset();
    ResetGlobals();
  }
  // Makes the makers cell of a stage current, which opens its editor; returns the editor.
  QLineEdit* OpenCell(int stage) {
    // Grid rows count from 0 and stages from 1. The grid widget itself has the makers as its
    // single tested column 0, while GridCell and StageMakerGridSetEditText call that column 1 and
    // use row 0 for the headings.
    Form->StageMakerGrid->setCurrentItem(Form->StageMakerGrid->item(stage - 1, 0));
    auto editors = Form->StageMakerGrid->findChildren<QLineEdit*>();
    // The newest editor is the cell's; one closed a moment ago may not be gone yet.
    return editors.isEmpty() ? nullptr : editors.last();
  }
  // Lets queued messages (refusals) arrive.
  void Settle() { QTest::qWait(20); }
  // Reads the name from the map, not from the grid. The two can differ, for example when a long
  // name is cut for storage but stays whole in its cell.
  QString Maker(int stage) {
    return QString::fromStdString(ws2jh::WansungToUtf8(MakerString(Form->Map()->Stages[stage])));
  }

  std::unique_ptr<TMenuForm> Form;
  // The file names the fake dialogs return. An empty one means that the user cancelled.
  QString OpenAnswer, SaveAnswer;
  QStringList OpenProposals, SaveProposals, Infos, Warnings, Questions;
  // Discard by default, so a test that makes edits and then loads, resets or quits goes on without
  // having to deal with the question.
  TMenuDialogs::TAnswer Answer = TMenuDialogs::TAnswer::Discard;
  int Titles = 0;
  int Games = 0;
  // Starts as true, so a check that it is false passes only if the fake game window has really
  // run.
  bool LauncherShownDuringGame = true;
  TGameOptions OptionsAtGame;
};

TEST_F(Launcher, FirstShowSetsTheControlsUp) {
  EXPECT_EQ(Form->windowTitle(), "Tobrelle");
  EXPECT_EQ(Form->width(), 290);
  QStringList levels;
  for (int i = 0; i < Form->LevelSelector->count(); ++i) levels << Form->LevelSelector->itemText(i);
  EXPECT_EQ(levels,
            QStringList({"IQ 100 수준", "IQ 110 수준", "IQ 120 수준", "IQ 130 수준", "IQ 140 수준", "사용자 정의"}));
  ASSERT_EQ(Form->StageSelector->count(), 15);
  // Numbers are padded to two characters, so stages 1 to 9 begin with a space and stages 10 to 15
  // do not. The progress tests rely on the same form.
  EXPECT_EQ(Form->StageSelector->itemText(0), " 1 째판");
  EXPECT_EQ(Form->StageSelector->itemText(8), " 9 째판");
  EXPECT_EQ(Form->StageSelector->itemText(9), "10 째판");
  EXPECT_EQ(Form->StageSelector->itemText(14), "15 째판");
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 0);
  EXPECT_EQ(Form->StageSelector->currentIndex(), 0);
  EXPECT_FALSE(Form->ExclusiveCheck->isChecked());
  EXPECT_FALSE(Form->ResolutionCheck->isChecked());
  EXPECT_TRUE(Form->FrameCheck->isChecked());
  EXPECT_TRUE(Form->MidiCheck->isChecked());
  EXPECT_EQ(Form->PlaneButtons->checkedId(), 0);
  EXPECT_FALSE(Form->PlaneGroup->isEnabled()) << "the colour depth is for full screen only";
  EXPECT_TRUE(Form->NormalPanel->isVisible());
  EXPECT_FALSE(Form->EditPanel->isVisible());
  // The panels lie on the same spot, so edit mode swaps one for the other in place.
  EXPECT_EQ(Form->EditPanel->pos(), Form->NormalPanel->pos());
  EXPECT_EQ(Form->GridCell(1, 0), "판을 만든 사람");
  EXPECT_EQ(Form->GridCell(0, 1), "1");
  EXPECT_EQ(Form->GridCell(0, 15), "15");
  ASSERT_NE(Form->Map(), nullptr);
  // Compares addresses: Map() hands out the game's own map and not a copy, so what the tests
  // change through it is what a game plays.
  EXPECT_EQ(&Form->Game.Map, Form->Map());
  EXPECT_FALSE(Form->FirstShow);
  // A later show changes nothing.
  Form->LevelSelector->setCurrentIndex(3);
  Form->hide();
  Form->show();
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 3);
}

TEST_F(Launcher, MenusToolBarAndHintsCarryTheirTexts) {
  EXPECT_EQ(Form->SystemMenuStart->text(), "시작");
  EXPECT_EQ(Form->SystemMenuStart->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Form->SystemMenuExit->text(), "끝내기");
  EXPECT_EQ(Form->SystemMenuExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
  EXPECT_EQ(Form->HelpMenuHelp->text(), "게임 방법");
  EXPECT_EQ(Form->HelpMenuAbout->text(), "이 게임은");
  EXPECT_TRUE(Form->ToolBarEdit->isCheckable());
  EXPECT_FALSE(Form->ToolBarStart->isCheckable());
  struct Hint {
    QObject* Control;
    const char* Tip;
    const char* Status;
  };
  const Hint hints[] = {
      {Form->ToolBarStart, "게임 시작", "게임을 시작 합니다"},
      {Form->ToolBarEdit, "편집 모드", "편집 모드로 들어갑니다"},
      {Form->ToolBarHelp, "게임 방법", "게임 방법을 알려줍니다"},
      {Form->ToolBarExit, "게임 끝", "게임을 끝냅니다"},
      {Form->LevelSelector, "IQ 100 에서 140 까지", "도전할 아이큐를 넣으세요"},
      {Form->StageSelector, "총 15 판까지", "하고싶은 판을 고르세요"},
  };
  for (const Hint& h : hints) {
    // The tips are read by property name because the table mixes actions with widgets. Both have
    // these two properties, but QObject, their common base, has no accessor for them.
    EXPECT_EQ(h.Control->property("toolTip").toString(), QString::fromUtf8(h.Tip));
    EXPECT_EQ(h.Control->property("statusTip").toString(), QString::fromUtf8(h.Status));
  }
  QStringList editItems;
  for (QAction* a : Form->EditMenu->actions()) editItems << a->text();
  EXPECT_EQ(editItems, QStringList({"맵 초기화", "맵 읽기", "맵 저장"}));
}

TEST_F(Launcher, LongHintOfTheControlUnderTheMouseShowsInTheStatusBar) {
  // A status tip sent to a child travels up to the window, as the mouse's does.
  QStatusTipEvent tip(Form->LevelSelector->statusTip());
  // sendEvent delivers before it returns, which is why the event may live on the stack and the
  // label can be checked on the next line.
  QApplication::sendEvent(Form->LevelSelector, &tip);
  EXPECT_EQ(Form->StatusPanel->text(), " 도전할 아이큐를 넣으세요");
  Form->ToolBarStart->showStatusText(Form->ToolBar);
  EXPECT_EQ(Form->StatusPanel->text(), " 게임을 시작 합니다");
  // An empty tip is what arrives when the mouse leaves. The panel shows a space followed by the
  // tip, so a single space remains.
  QStatusTipEvent leave(QString{});
  QApplication::sendEvent(Form.get(), &leave);
  EXPECT_EQ(Form->StatusPanel->text(), " ");
}

TEST_F(Launcher, StartCopiesTheControlsIntoTheOptionGlobals) {
  struct Case {
    bool Exclusive, Resolution, Frame, Midi;
    int Plane, Level, Stage;
    // The selector's index plus one for the built-in levels. In the last row, level index 1 gives
    // level 2, stage index 9 gives stage 10 and plane button 2 gives 3 bytes per pixel.
    int ExpectedLevel;
  };
  const Case cases[] = {
      {false, false, true, true, 0, 0, 0, 1},
      {true, true, false, false, 3, 4, 14, 5},
      {true, false, true, false, 1, 2, 8, 3},
      {false, true, false, true, 2, 1, 9, 2},  // depth copied although the group is disabled
  };
  for (const Case& c : cases) {
    Form->ExclusiveCheck->setChecked(c.Exclusive);
    // setChecked does not emit clicked, so the click handler is called by hand. The check on
    // PlaneGroup at the end of the round depends on it.
    Form->ExclusiveCheckClick();
    Form->ResolutionCheck->setChecked(c.Resolution);
    Form->FrameCheck->setChecked(c.Frame);
    Form->MidiCheck->setChecked(c.Midi);
    Form->PlaneButtons->button(c.Plane)->setChecked(true);
    // Set without the change handlers: the start command runs them itself.
    Form->LevelSelector->setCurrentIndex(c.Level);
    Form->StageSelector->setCurrentIndex(c.Stage);
    // Games keeps counting over the rounds, so each round compares with the count just before its
    // own start.
    int before = Games;
    Form->SystemMenuStartClick();
    EXPECT_EQ(Games, before + 1);
    EXPECT_EQ(Form->Game.Options.FullScreen, c.Exclusive);
    EXPECT_EQ(Form->Game.Options.HighResolution, c.Resolution);
    EXPECT_EQ(Form->Game.Options.FrameSync, c.Frame);
    EXPECT_EQ(Form->Game.Options.SoundOn, c.Midi);
    // OptionsAtGame was filled inside the fake game window. Looking at Form->Game.Options alone
    // would also pass if the options were copied after the game had run.
    EXPECT_EQ(OptionsAtGame.SoundOn, c.Midi) << "copied before the game window runs";
    EXPECT_EQ(BytesPerPixel, c.Plane + 1);
    EXPECT_EQ(Form->Game.SelectedLevel, c.ExpectedLevel);
    EXPECT_EQ(Form->Game.SelectedStage, c.Stage + 1);
    EXPECT_FALSE(LauncherShownDuringGame) << "the launcher hides while the game runs";
    EXPECT_TRUE(Form->isVisible()) << "and comes back afterwards";
    EXPECT_EQ(Form->PlaneGroup->isEnabled(), c.Exclusive);
  }
  EXPECT_TRUE(OpenProposals.isEmpty()) << "built-in levels need no file";
}

TEST_F(Launcher, SelectorsMapTheirIndexToLevelAndStage) {
  // Pairs of selector index and level: 0 to 4 are the built-in levels 1 to 5, while the
  // user-defined entry at index 5 and "nothing selected" at -1 both give level 0. The stage
  // selector differs: there -1 keeps the previous stage.
  const std::pair<int, int> levels[] = {{0, 1}, {4, 5}, {5, 0}, {-1, 0}};
  for (auto [index, level] : levels) {
    Form->LevelSelector->setCurrentIndex(index);
    Form->LevelSelectorChange();
    EXPECT_EQ(Form->Game.SelectedLevel, level) << index;
  }
  Form->StageSelector->setCurrentIndex(6);
  Form->StageSelectorChange();
  EXPECT_EQ(Form->Game.SelectedStage, 7);
  Form->StageSelector->setCurrentIndex(-1);
  Form->StageSelectorChange();
  EXPECT_EQ(Form->Game.SelectedStage, 7) << "no selection leaves the stage as it was";
}

TEST_F(Launcher, UserDefinedLevelAsksForAFileEveryTimeAndCancelStartsNothing) {
  Form->LevelSelector->setCurrentIndex(5);
  // The second round shows that a cancelled dialog leaves no trace: the file is asked for again,
  // no game has run in either round and LoadDialogTag stays 0.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    Form->SystemMenuStartClick();
    EXPECT_EQ(OpenProposals.size(), attempt);
    EXPECT_EQ(Games, 0);
    EXPECT_EQ(Form->LoadDialogTag, 0);
    EXPECT_TRUE(Form->isVisible());
  }
}

TEST_F(Launcher, TheLoadDialogOpensInTheShippedStageSetsUntilAFileIsLoaded) {
  TScratchDir dir;
  std::filesystem::create_directories(dir.File("sets"));
  WriteStageSet(dir.File("sets/mine.mdf"), {"김철수"});
  // The data folder is global state, so the test sets it back to empty further down, before its
  // checks.
  SetDataFolder(dir.File(""));
  Form->LevelSelector->setCurrentIndex(5);
  Form->SystemMenuStartClick();  // cancelled
  OpenAnswer = QString::fromStdString(dir.File("sets/mine.mdf"));
  Form->SystemMenuStartClick();
  Form->SystemMenuStartClick();
  std::filesystem::remove_all(dir.File("sets"));
  // Has to be asked between the two lines around it: the data folder is still set but its "sets"
  // folder is gone. The last check then covers the other case, with no data folder at all.
  QString missing = FirstLoadFolder();
  SetDataFolder("");
  QString sets = QString::fromStdString(dir.File("sets") + "/");
  // One entry for each start. The first was cancelled, so the second proposes the folder again;
  // the second loaded mine.mdf, so the third proposes that file.
  EXPECT_EQ(OpenProposals, (QStringList{sets, sets, OpenAnswer}));
  EXPECT_EQ(missing, "") << "no such folder";
  EXPECT_EQ(FirstLoadFolder(), "") << "no data folder";
}

TEST_F(Launcher, UserDefinedLevelLoadsTheChosenSetThenStarts) {
  TScratchDir dir;
  WriteStageSet(dir.File("mine.mdf"), {"김철수", "Lee", "", "박영희"});
  Form->LevelSelector->setCurrentIndex(5);
  OpenAnswer = QString::fromStdString(dir.File("mine.mdf"));
  Form->SystemMenuStartClick();
  EXPECT_EQ(Games, 1);
  // Level 0 stands for the user's own set, unlike the built-in levels, which count from 1.
  EXPECT_EQ(Form->Game.SelectedLevel, 0);
  EXPECT_EQ(Form->LoadDialogTag, 1);
  EXPECT_EQ(Form->FileNameEdit->text(), "mine.mdf");
  EXPECT_EQ(Form->GridCell(1, 1), "김철수");
  EXPECT_EQ(Form->GridCell(1, 2), "Lee");
  EXPECT_EQ(Form->GridCell(1, 4), "박영희");
  // The next start proposes the same file.
  Form->SystemMenuStartClick();
  EXPECT_EQ(OpenProposals.last(), OpenAnswer);
}

TEST_F(Launcher, LoadThatCannotOpenTheFileKeepsTheSetAndGoesOn) {
  // Gives the set in memory a recognisable name, so that the end of the test can tell "kept" from
  // "emptied".
  Form->StageMakerGridSetEditText(1, 3, "기존");
  Form->LevelSelector->setCurrentIndex(5);
  OpenAnswer = "/nonexistent-folder/gone.mdf";
  Form->SystemMenuStartClick();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains("gone.mdf")) << Warnings[0].toStdString();
  // The tag is 1 although no file was read: a file that cannot be opened still lets the start go
  // on with the set in memory. A file that opens but is too short leaves the tag at 0 and starts
  // nothing, as the next test shows.
  EXPECT_EQ(Form->LoadDialogTag, 1);
  EXPECT_EQ(Games, 1) << "the set in memory is played";
  EXPECT_EQ(Form->GridCell(1, 3), "기존") << "the grid shows the set in memory";
}

TEST_F(Launcher, ShortSetFileIsReportedAndStartsNothing) {
  TScratchDir dir;
  // The 100 bytes are fewer than a stage set needs, so reading runs out at byte 100. That is the
  // position the expected message names.
  WriteBytes(dir.File("short.mdf"), std::vector<std::uint8_t>(100, 1));
  Form->StageMakerGridSetEditText(1, 1, "그대로");
  Form->LevelSelector->setCurrentIndex(5);
  OpenAnswer = QString::fromStdString(dir.File("short.mdf"));
  Form->SystemMenuStartClick();
  ASSERT_EQ(Warnings.size(), 1);
  // The name once, the reason and where the file ended.
  EXPECT_EQ(Warnings[0], "맵 파일을 읽을 수 없습니다: short.mdf\n(Read beyond end of file, 100 바이트에서)");
  EXPECT_EQ(Form->LoadDialogTag, 0);
  EXPECT_EQ(Games, 0);
  EXPECT_EQ(Maker(1), "그대로") << "the set is unchanged";
}

TEST_F(Launcher, MakersAreCutTo21BytesNeverInsideACharacter) {
  // Stored is the longest beginning of Typed that fits 21 Wansung bytes, with one byte for an
  // ASCII letter and two for a syllable. "ab" and nine syllables make 2 + 18 = 20 bytes; the tenth
  // would take bytes 21 and 22, so it is dropped whole and the name ends at 20.
  struct Case {
    const char* Typed;
    const char* Stored;
  };
  const Case cases[] = {
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstu"},  // 26 ASCII bytes -> 21
      {"가나다라마바사아자차카", "가나다라마바사아자차"},       // 22 bytes -> 20, not 21
      {"a가나다라마바사아자차", "a가나다라마바사아자차"},       // exactly 21
      {"ab가나다라마바사아자차", "ab가나다라마바사아자"},       // the 21st byte starts a pair
      {"", ""},
  };
  int row = 1;
  for (const Case& c : cases) {
    QString typed = QString::fromUtf8(c.Typed);
    Form->StageMakerGrid->item(row - 1, 0)->setText(typed);  // as the editor commits it
    EXPECT_EQ(Maker(row), QString::fromUtf8(c.Stored)) << c.Typed;
    EXPECT_LE(MakerString(Form->Map()->Stages[row]).size(), 21u);
    EXPECT_EQ(Form->GridCell(1, row), typed) << "the cell keeps the whole text";
    ++row;
  }
  // Column 0, row 0 and row 16 lie outside the makers' cells. These calls must leave the map
  // alone, in particular stage 1, whose name is checked below.
  Form->StageMakerGridSetEditText(0, 1, "x");
  Form->StageMakerGridSetEditText(1, 0, "x");
  Form->StageMakerGridSetEditText(1, 16, "x");
  EXPECT_EQ(Maker(1), "abcdefghijklmnopqrstu") << "only column 1 of rows 1..15 is a maker";
}

TEST_F(Launcher, CharactersWansungCannotHoldAreRefused) {
  Form->StageMakerGridSetEditText(1, 2, "홍길동");
  const char* refused[] = {"똠방각하", "햏", "é", "🙂"};
  for (const char* text : refused) {
    Warnings.clear();
    Form->StageMakerGridSetEditText(1, 2, QString::fromUtf8(text));
    // The refusal message is queued and not shown inside the call, so the event loop has to run
    // before Warnings is counted.
    Settle();
    ASSERT_EQ(Warnings.size(), 1) << text;
    // Taken as a whole code point, since the emoji needs two QChars and the first of them alone
    // would be half a character. The warning must name this character; in "똠방각하" the first
    // syllable is the one that Wansung lacks.
    char32_t firstCode = QString::fromUtf8(text).toUcs4().first();
    QString first = QString::fromUcs4(&firstCode, 1);
    EXPECT_TRUE(Warnings[0].contains(first)) << Warnings[0].toStdString();
    // The refusal covers the whole text: the encodable rest of "똠방각하" is not stored either, and
    // the earlier name stays.
    EXPECT_EQ(Maker(2), "홍길동") << text;
  }
}

TEST_F(Launcher, GridEditorStoresEachKeystrokeAndRefusesWhatWansungCannotHold) {
  Form->ToolBarEdit->trigger();
  QTableWidgetItem* cell = Form->StageMakerGrid->item(4, 0);  // stage 5
  Form->StageMakerGrid->setCurrentItem(cell);
  Form->StageMakerGrid->editItem(cell);
  auto* editor = Form->StageMakerGrid->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  for (const char* ch : {"김", "똠", "a"})  // Hangul through the text of key events, as an input method sends it
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUtf8(ch), {});
  // Keys are judged one at a time: "김" is taken, "똠" is refused without disturbing what is there,
  // and "a" is then added behind "김".
  EXPECT_EQ(editor->text(), "김a");
  EXPECT_EQ(Maker(5), "김a") << "stored as typed, before the cell is left";
  Settle();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].contains("똠"));
}

TEST_F(Launcher, ResetEmptiesTheSetTheGridAndTheFileName) {
  TScratchDir dir;
  WriteStageSet(dir.File("set.mdf"), {"하나", "둘"});
  OpenAnswer = QString::fromStdString(dir.File("set.mdf"));
  Form->EditMenuLoadClick();
  ASSERT_EQ(Form->GridCell(1, 2), "둘");
  // A change to the stage data itself, so that the test sees the reset clear the floor as well as
  // the makers' names.
  Form->Map()->Stages[2].Floor[5] = 3;
  Form->EditMenuInitClick();
  EXPECT_TRUE(Form->LoadDialogFileName.isEmpty());
  EXPECT_TRUE(Form->FileNameEdit->text().isEmpty());
  for (int row = 1; row <= 15; ++row) EXPECT_TRUE(Form->GridCell(1, row).isEmpty()) << row;
  EXPECT_EQ(Maker(2), "");
  EXPECT_EQ(Form->Map()->Stages[2].Floor[5], 0);
  Form->EditMenuSaveClick();
  EXPECT_EQ(SaveProposals.last(), "") << "save then proposes no file";
}

TEST_F(Launcher, SavedSetLoadsAgainWithItsMakers) {
  TScratchDir dir;
  OpenAnswer = QString::fromStdString(dir.File("old.mdf"));
  WriteStageSet(dir.File("old.mdf"), {});
  Form->EditMenuLoadClick();  // the load dialog's file becomes the save proposal
  Form->StageMakerGridSetEditText(1, 1, "첫째 판 만든이");
  Form->StageMakerGridSetEditText(1, 15, "Last");
  Form->Map()->Stages[15].Height[100] = 4;
  SaveAnswer = QString::fromStdString(dir.File("new.mdf"));
  Form->EditMenuSaveClick();
  EXPECT_EQ(SaveProposals.last(), OpenAnswer) << "save proposes the load dialog's file";
  EXPECT_EQ(Form->FileNameEdit->text(), "new.mdf");
  EXPECT_TRUE(Warnings.isEmpty());

  // A second launcher has its own map, so what it shows after loading can only have come from the
  // file.
  TMenuForm other;
  // The copied lambdas still answer from this fixture's fields. That is why setting OpenAnswer
  // below directs the second launcher as well.
  other.Dialogs = Form->Dialogs;
  other.show();
  OpenAnswer = SaveAnswer;
  other.EditMenuLoadClick();
  EXPECT_EQ(other.GridCell(1, 1), "첫째 판 만든이");
  EXPECT_EQ(other.GridCell(1, 15), "Last");
  EXPECT_EQ(other.Map()->Stages[15].Height[100], 4);
}

TEST_F(Launcher, SaveThatCannotCreateItsFileSaysSoAndKeepsTheName) {
  // A name to be kept: the field may change only after a save that worked.
  Form->FileNameEdit->setText("before.mdf");
  SaveAnswer = "/nonexistent-folder/x.mdf";
  Form->EditMenuSaveClick();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_EQ(Warnings[0].count("x.mdf"), 1) << "the file is named once: " << Warnings[0].toStdString();
  EXPECT_TRUE(Warnings[0].contains("No such file or directory")) << Warnings[0].toStdString();
  EXPECT_EQ(Form->FileNameEdit->text(), "before.mdf");
  SaveAnswer.clear();
  Form->EditMenuSaveClick();  // cancelled: nothing at all
  EXPECT_EQ(Warnings.size(), 1);
}

// A built-in game puts that level's set in place of the user's, as the game's start does; the
// launcher gives the user's set back when the game window closes.
TEST_F(Launcher, ABuiltInGameLeavesTheUsersSetToShowAndSave) {
  TScratchDir dir;
  WriteStageSet(dir.File("mine.mdf"), {"내 판", "둘째"});
  OpenAnswer = QString::fromStdString(dir.File("mine.mdf"));
  Form->EditMenuLoadClick();
  Form->StageMakerGridSetEditText(1, 3, "셋째");
  Form->Map()->Stages[3].Height[7] = 2;
  // A copy by value, taken after the last edit and before the game overwrites the map. It is the
  // reference for the checks below.
  const auto users = Form->Map()->Stages;

  std::vector<std::uint8_t> builtIn(OldSetSize, 0);
  builtIn[0] = 1;
  builtIn[1] = '!';
  WriteBytes(dir.File("Stage2.Map"), builtIn);
  // The program directory is global as well. It is remembered here and put back right after the
  // game, before the checks.
  std::string programDirectory = ProgramDirectory();
  SetProgramDirectory(dir.Path().string());
  // Does to the launcher's own map what a built-in game does: it empties the stages and loads
  // level 2 over them. The name check shows that the user's set was really replaced; without that,
  // the comparison below would prove nothing. A failed ASSERT here leaves only the lambda.
  Form->RunGameWindow = [this](QWidget*, TGame&) {
    Form->Map()->ClearStages();
    Form->Map()->StartLevel(2, 1);
    ASSERT_EQ(MakerString(Form->Map()->Stages[1]), "Kestrum") << "the game did play the built-in set";
  };
  // Index 1 is level 2, which belongs to the Stage2.Map written above.
  Form->LevelSelector->setCurrentIndex(1);
  Form->SystemMenuStartClick();
  SetProgramDirectory(programDirectory);

  // Compares the whole set byte by byte, so a single changed height or floor cell would show, not
  // only a maker's name.
  EXPECT_EQ(std::memcmp(&Form->Map()->Stages, &users, sizeof users), 0) << "the user's set is back";
  EXPECT_EQ(Form->GridCell(1, 1), "내 판");
  // Cancel stops the load at its question, so the user's set is still in memory for the save that
  // follows. The count is 1 because the first load in this test came before any edit and asked
  // nothing.
  Answer = TMenuDialogs::TAnswer::Cancel;
  Form->EditMenuLoadClick();
  EXPECT_EQ(Questions.size(), 1) << "the edits made before the game are still unsaved";
  SaveAnswer = QString::fromStdString(dir.File("mine.mdf"));
  Form->EditMenuSaveClick();
  TMap saved;
  ASSERT_TRUE(saved.LoadStageFile(dir.File("mine.mdf")));
  for (int n = 1; n <= StageCount; ++n) {
    EXPECT_EQ(MakerString(saved.Stages[n]), MakerString(users[n])) << n;
    EXPECT_EQ(saved.Stages[n].Height, users[n].Height) << n;
  }
}

// What the editor stores in the game counts as an edit; a game in the editor is not undone.
TEST_F(Launcher, StagesStoredInTheEditorStayAndCountAsUnsaved) {
  Form->ToolBarEdit->trigger();
  // Writes into the launcher's map as the built-in game above does, but in edit mode. Here the
  // launcher must not put the earlier set back, or the stage just built would be lost.
  Form->RunGameWindow = [this](QWidget*, TGame&) { Form->Map()->Stages[4].Floor[10] = fkWater; };
  Form->SystemMenuStartClick();
  EXPECT_EQ(Form->Map()->Stages[4].Floor[10], fkWater);
  EXPECT_TRUE(Form->HasUnsavedEdits());
}

TEST_F(Launcher, UnsavedEditsAskBeforeALoadAResetOrQuittingCouldLoseThem) {
  using TAnswer = TMenuDialogs::TAnswer;
  TScratchDir dir;
  WriteStageSet(dir.File("mine.mdf"), {"원래"});
  WriteStageSet(dir.File("other.mdf"), {"다른 판"});
  // The bytes of the loaded file. They restore mine.mdf at the start of each round and show at its
  // end that no answer has written to it, since Save goes to the name the save dialog returns.
  const auto original = ReadBytes(dir.File("mine.mdf"));
  enum TAction { Load, Reset, Quit };
  struct Case {
    TAction Action;
    TAnswer Reply;
    bool GoesOn;
  };
  const Case cases[] = {
      {Load, TAnswer::Cancel, false},  {Load, TAnswer::Discard, true},  {Load, TAnswer::Save, true},
      {Reset, TAnswer::Cancel, false}, {Reset, TAnswer::Discard, true}, {Reset, TAnswer::Save, true},
      {Quit, TAnswer::Cancel, false},  {Quit, TAnswer::Discard, true},  {Quit, TAnswer::Save, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.Action << ", answer " << static_cast<int>(c.Reply));
    // Each round needs a new form: a Quit that went on has closed the previous one, and a
    // cancelled action has left its edits in it.
    MakeForm();
    WriteBytes(dir.File("mine.mdf"), original);
    std::filesystem::remove(dir.File("saved.mdf"));
    Questions.clear();
    OpenAnswer = QString::fromStdString(dir.File("mine.mdf"));
    Form->EditMenuLoadClick();
    Form->EditMenuInitClick();  // nothing edited yet: no question
    // Loading after the reset asks nothing either: an emptied set counts as having no unsaved
    // edits, just like a freshly loaded one.
    Form->EditMenuLoadClick();
    EXPECT_TRUE(Questions.isEmpty());
    Form->StageMakerGridSetEditText(1, 1, "고침");

    Answer = c.Reply;
    SaveAnswer = QString::fromStdString(dir.File("saved.mdf"));
    // Changed only after the setup loads, so that an action that goes on to load takes a different
    // file from the one being edited.
    OpenAnswer = QString::fromStdString(dir.File("other.mdf"));
    int opened = OpenProposals.size();
    switch (c.Action) {
      case Load: Form->EditMenuLoadClick(); break;
      case Reset: Form->EditMenuInitClick(); break;
      case Quit: Form->SystemMenuExitClick(); break;
    }
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains("저장")) << Questions[0].toStdString();
    // Each action shows in its own way that it went on: a load has opened the file dialog, a reset
    // has emptied the first maker's cell, and quitting has closed the window.
    bool wentOn = c.Action == Load    ? OpenProposals.size() > opened
                  : c.Action == Reset ? Form->GridCell(1, 1).isEmpty()
                                      : !Form->isVisible();
    EXPECT_EQ(wentOn, c.GoesOn);
    if (!c.GoesOn) {
      EXPECT_EQ(Maker(1), "고침") << "cancel keeps the edits";
    }
    // saved.mdf was removed at the start of the round, so its presence now comes from this answer
    // alone: Save writes it, Discard and Cancel do not.
    EXPECT_EQ(std::filesystem::exists(dir.File("saved.mdf")), c.Reply == TAnswer::Save);
    if (c.Reply == TAnswer::Save) {
      TMap saved;
      ASSERT_TRUE(saved.LoadStageFile(dir.File("saved.mdf")));
      EXPECT_EQ(ws2jh::WansungToUtf8(MakerString(saved.Stages[1])), "고침");
    }
    EXPECT_EQ(ReadBytes(dir.File("mine.mdf")), original);
  }
  // A save that is cancelled or fails keeps the edits and goes no further.
  MakeForm();
  Form->StageMakerGridSetEditText(1, 1, "고침");
  Answer = TAnswer::Save;
  // An empty name means that the save dialog was cancelled. The reset must then stop, as it must
  // when the save fails below; otherwise choosing Save could lose the very edits it was meant to
  // keep.
  SaveAnswer.clear();
  Form->EditMenuInitClick();
  EXPECT_EQ(Maker(1), "고침");
  SaveAnswer = "/nonexistent-folder/x.mdf";
  Form->EditMenuInitClick();
  EXPECT_EQ(Maker(1), "고침");
}

TEST_F(Launcher, SaveProposesTheLoadedNameAsAStageSetAndRefusesAnOldStageName) {
  // Pairs of loaded and proposed name. A ".map" ending in either case becomes ".mdf", an ".mdf"
  // ending stays as it is written, and a name without an ending gets one. Only the last ending
  // counts, so "a.b.map" gives "a.b.mdf". An empty name stays empty.
  const std::pair<const char*, const char*> proposals[] = {
      {"/d/OLD.MAP", "/d/OLD.mdf"}, {"/d/set.mdf", "/d/set.mdf"}, {"/d/SET.MDF", "/d/SET.MDF"},
      {"/d/a.b.map", "/d/a.b.mdf"}, {"/d/plain", "/d/plain.mdf"}, {"", ""},
  };
  for (const auto& [loaded, proposed] : proposals) EXPECT_EQ(ProposedSaveName(loaded), proposed) << loaded;

  TScratchDir dir;
  std::vector<std::uint8_t> old(OldSetSize, 0);
  WriteBytes(dir.File("OLD.MAP"), old);
  OpenAnswer = QString::fromStdString(dir.File("OLD.MAP"));
  Form->EditMenuLoadClick();
  Form->StageMakerGridSetEditText(1, 1, "새 이름");
  Form->EditMenuSaveClick();
  EXPECT_EQ(SaveProposals.last(), QString::fromStdString(dir.File("OLD.mdf")));

  // The first name is an old file that exists and must not be overwritten; the other two do not
  // exist, so the refusal rests on the ending and not on the file being there. Upper and lower
  // case make no difference.
  for (const char* name : {"OLD.MAP", "new.map", "New.Map"}) {
    SCOPED_TRACE(name);
    Warnings.clear();
    // Set again in each round, so that a refused save that still changed the shown name would be
    // noticed.
    Form->FileNameEdit->setText("OLD.MAP");
    SaveAnswer = QString::fromStdString(dir.File(name));
    Form->EditMenuSaveClick();
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(".mdf")) << Warnings[0].toStdString();
    EXPECT_EQ(Form->FileNameEdit->text(), "OLD.MAP");
  }
  EXPECT_EQ(ReadBytes(dir.File("OLD.MAP")), old) << "the old stage file is untouched";
  EXPECT_FALSE(std::filesystem::exists(dir.File("new.map")));
  EXPECT_TRUE(Form->HasUnsavedEdits());
}

// Names read from files: hanja and symbols are shown and kept; a broken name (a two-byte
// character cut in half, a Johab syllable that Wansung lacks) opens without a word, says so
// once when edited, and keeps its bytes until the broken character is taken out.
TEST_F(Launcher, EveryWansungNameIsShownAndABrokenOneWarnsOnce) {
  TScratchDir dir;
  {
    TMap map;
    SetMakerString(map.Stages[1], ws2jh::Utf8ToWansung("金※철수"));
    // The added byte is the first half of a two-byte character whose second half is missing. It
    // cannot be decoded, so the cell shows U+FFFD in its place.
    SetMakerString(map.Stages[2], ws2jh::Utf8ToWansung("홍길") + "\xB0");
    SetMakerString(map.Stages[3],
                   "\x88\x61"
                   "a");  // a syllable in Johab
    map.SaveStageFile(dir.File("names.mdf"));
  }
  OpenAnswer = QString::fromStdString(dir.File("names.mdf"));
  Form->EditMenuLoadClick();
  EXPECT_EQ(Form->GridCell(1, 1), "金※철수");
  EXPECT_EQ(Form->GridCell(1, 2), QString::fromUtf8("홍길\uFFFD"));
  Form->ToolBarEdit->trigger();
  // The cell editor must keep the focus while the test lets the event loop run.
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get(), testwait::DeadlineMs));

  for (int row : {2, 3}) {
    SCOPED_TRACE(row);
    Warnings.clear();
    // The stored bytes, not the shown text. Once decoded, the broken byte is U+FFFD, and the
    // original could no longer be recovered from that.
    const std::string before = MakerString(Form->Map()->Stages[row]);
    // The grid deletes an editor when it closes it. The QPointer then becomes null and the check
    // below can report it, where a plain pointer would dangle.
    QPointer<QLineEdit> editor = OpenCell(row);
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    Settle();
    EXPECT_TRUE(Warnings.isEmpty()) << "opening the cell says nothing";
    ASSERT_FALSE(editor.isNull()) << "the cell editor stays open";
    // The new letters must go behind the broken character. It stays in the text, so the name still
    // cannot be encoded while they are typed.
    editor->setCursorPosition(editor->text().size());
    for (const char* ch : {"x", "y", "z"})
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUtf8(ch), {});
    Settle();
    EXPECT_EQ(Warnings.size(), 1) << "one message for the whole edit";
    // None of the three letters is stored: the text as a whole cannot be encoded while the broken
    // character is in it, so the map keeps the bytes from the file.
    EXPECT_EQ(MakerString(Form->Map()->Stages[row]), before) << "the name stays as read";
    // A character typed that Wansung lacks is refused and named alone.
    QString typed = editor->text();
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUtf8("똠"), {});
    Settle();
    EXPECT_EQ(editor->text(), typed);
    // The second message in this row: one for the broken name, one for the character just refused.
    // It must not name U+FFFD, which the user did not type.
    ASSERT_EQ(Warnings.size(), 2);
    EXPECT_TRUE(Warnings[1].contains("\"똠\"")) << Warnings[1].toStdString();
    EXPECT_FALSE(Warnings[1].contains(QChar(0xFFFD))) << Warnings[1].toStdString();
    int broken = editor->text().indexOf(QChar(0xFFFD));
    ASSERT_GE(broken, 0);
    // Backspace deletes the character to the left of the cursor, so the cursor goes directly
    // behind the broken one. What is left can be encoded and is stored at once, without a further
    // message.
    editor->setCursorPosition(broken + 1);
    QTest::keyClick(editor, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Warnings.size(), 2);
    EXPECT_EQ(Maker(row), editor->text()) << "mended, the name is stored";
    // Moves to another cell so that this editor closes. OpenCell opens an editor by changing the
    // current cell and takes the last one it finds.
    Form->StageMakerGrid->setCurrentItem(Form->StageMakerGrid->item(0, 0));
    Settle();
  }
  // Hanja typed into a cell are taken like any other Wansung character.
  QLineEdit* editor = OpenCell(6);
  ASSERT_NE(editor, nullptr);
  Warnings.clear();
  for (const char* ch : {"漢", "字"})
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString::fromUtf8(ch), {});
  Settle();
  EXPECT_EQ(Maker(6), "漢字");
  EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(Launcher, EditButtonSwitchesPanelsAndEditModeAndKeepsTheSelections) {
  // Set before switching to edit mode and back, and different from the start values, so that the
  // last two checks would notice if the switch put the controls back.
  Form->LevelSelector->setCurrentIndex(2);
  Form->ResolutionCheck->setChecked(true);
  Form->ToolBarEdit->trigger();
  EXPECT_TRUE(Form->ToolBarEdit->isChecked());
  EXPECT_TRUE(Form->EditPanel->isVisible());
  EXPECT_FALSE(Form->NormalPanel->isVisible());
  EXPECT_EQ(Form->Game.Options.EditMode, 1);
  Form->SystemMenuStartClick();
  EXPECT_EQ(OptionsAtGame.EditMode, 1) << "games start as the editor";
  Form->ToolBarEdit->trigger();
  EXPECT_TRUE(Form->NormalPanel->isVisible());
  EXPECT_FALSE(Form->EditPanel->isVisible());
  EXPECT_EQ(Form->Game.Options.EditMode, 0);
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 2);
  EXPECT_TRUE(Form->ResolutionCheck->isChecked());
}

TEST_F(Launcher, HelpAboutAndExit) {
  Form->ToolBarHelpClick();
  ASSERT_EQ(Infos.size(), 1);
  EXPECT_EQ(Infos[0].split(QLatin1Char('\n')).first(), "모르면 하지마!") << "the joke line stays first";
  for (const char* told : {"방향키", "스페이스", "마우스 왼쪽", "Esc", "F11", "F12", "편집"})
    EXPECT_TRUE(Infos[0].contains(QString::fromUtf8(told))) << told;
  for (const char* undoKey : {"Backspace", "Ctrl+Z", "Ctrl+Y", "Shift+Backspace"})
    EXPECT_TRUE(Infos[0].contains(QString::fromUtf8(undoKey))) << undoKey;
  Form->HelpMenuHelpClick();
  EXPECT_EQ(Infos.size(), 2);
  EXPECT_EQ(Infos[1], Infos[0]) << "the menu item and the tool button show the same help";
  Form->HelpMenuAboutClick();
  EXPECT_EQ(Titles, 1);
  Form->ToolBarExitClick();
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(Launcher, GameWindowErrorIsShownAndTheLauncherReturns) {
  // The launcher has to catch what the game window throws, show its text as a warning and become
  // visible again. If the exception got out of the click handler, the launcher would stay hidden.
  Form->RunGameWindow = [](QWidget*, TGame&) { throw std::runtime_error("DirectDraw 를 만들 수 없습니다"); };
  Form->SystemMenuStartClick();
  EXPECT_EQ(Warnings, QStringList({"DirectDraw 를 만들 수 없습니다"}));
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(Launcher, EditMenuOpensBelowTheLauncher) {
  Form->ToolBarEdit->trigger();
  Form->EditMenuButtonClick();
  EXPECT_TRUE(Form->EditMenu->isVisible());
  // The click handler returns with the menu still open, so the test can look at its position and
  // has to close it itself. The offset is measured from the window's own position.
  EXPECT_EQ(Form->EditMenu->pos(), Form->pos() + QPoint(100, 250));
  Form->EditMenu->close();
}

TEST_F(Launcher, UntilTheGameWindowExistsStartSaysItIsNotReady) {
  Form->RunGameWindow = GameWindowNotReady;
  QString shown;
  // Arranged before the start click, which does not return until the box is closed. The window is
  // closed whatever its type; left open, an unexpected one would block the test.
  WhenModal([&shown](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
    modal->close();
  });
  Form->SystemMenuStartClick();
  EXPECT_EQ(shown, "게임 창은 아직 준비 중입니다.");
  EXPECT_TRUE(Form->isVisible());
}

TEST_F(Launcher, RealFileDialogsCarryTheFiltersAndTheDefaultExtension) {
  TScratchDir dir;
  WriteStageSet(dir.File("real.mdf"), {"실제"});
  // Puts the real dialogs in place of the fixture's fakes. Warning alone is replaced again, so
  // that a warning is recorded and does not open a box nobody answers.
  Form->Dialogs = DefaultMenuDialogs();
  Form->Dialogs.Warning = [this](QWidget*, const QString& text) { Warnings << text; };
  QStringList loadFilters, saveFilters;
  QString suffix;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    loadFilters = dialog->nameFilters();
    TypeAndAccept(dialog, QString::fromStdString(dir.File("real.mdf")));
  });
  Form->EditMenuLoadClick();
  EXPECT_EQ(loadFilters, QStringList({"맵 데이터 파일(*.mdf)", "이전 맵 파일(*.map)"}));
  EXPECT_EQ(Form->GridCell(1, 1), "실제");
  EXPECT_EQ(Form->LoadDialogTag, 1);

  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    saveFilters = dialog->nameFilters();
    suffix = dialog->defaultSuffix();
    // Typed without an ending: the dialog adds its default suffix, so the file written is
    // copy.mdf. Its bytes equal those of real.mdf, since the set was loaded and saved without a
    // change.
    TypeAndAccept(dialog, QString::fromStdString(dir.File("copy")));
  });
  Form->EditMenuSaveClick();
  EXPECT_EQ(saveFilters, QStringList({"맵 데이터 파일(*.mdf)"}));
  EXPECT_EQ(suffix, "mdf");
  EXPECT_EQ(ReadBytes(dir.File("copy.mdf")), ReadBytes(dir.File("real.mdf")));
  EXPECT_EQ(Form->FileNameEdit->text(), "copy.mdf");

  // Closing the dialog counts as cancelling. LoadDialogTag was 1 after the first load, so the 0
  // below shows that each load sets it anew.
  WhenModal([](QWidget* modal) { modal->close(); });
  Form->EditMenuLoadClick();
  EXPECT_EQ(Form->LoadDialogTag, 0) << "a cancelled dialog loads nothing";
  EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(Launcher, AboutOpensAFreshTitleWindowEachTime) {
  TScratchDir dir;
  std::filesystem::copy_file(std::string(DATA_DIR) + "/Title.PCX", dir.File("Title.PCX"));
  // Only the title window is real here; the other dialogs stay the fixture's fakes.
  Form->Dialogs.ShowTitle = DefaultMenuDialogs().ShowTitle;
  for (int opening = 0; opening < 2; ++opening) {
    QPointer<QWidget> seen;
    WhenModal([&seen](QWidget* modal) {
      seen = modal;
      auto* title = dynamic_cast<TTitleForm*>(modal);
      if (!title) {
        ADD_FAILURE() << "another modal window came first";
        // An unexpected window is closed as well as reported, because the click below waits until
        // its modal window is gone.
        modal->close();
        return;
      }
      title->Button1->click();
    });
    Form->HelpMenuAboutClick();
    // A window that frees itself on close does so through a deferred delete event. The test body
    // is not inside an event loop that would process it, so it is delivered here before the
    // pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull()) << "the window freed itself on close";
  }
}

TEST(LauncherText, CutWansungKeepsWholeCharacters) {
  const std::string ga = ws2jh::Utf8ToWansung("가");
  // Limit counts bytes, and "가" takes two. Two of them under a limit of 3 give one, because the
  // third byte would be half a character; a limit of 4 keeps both, and "a" before one "가" under a
  // limit of 2 keeps just the "a".
  struct Case {
    std::string Text;
    std::size_t Limit;
    std::string Expected;
  };
  const Case cases[] = {
      {"abc", 2, "ab"},
      {ga + ga, 3, ga},
      {ga + ga, 4, ga + ga},
      {"a" + ga, 2, "a"},
      {std::string("a\xB0"), 5, std::string("a\xB0")},  // a lone lead byte at the end is one byte
      {"", 21, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CutWansung(c.Text, c.Limit), c.Expected) << c.Text << " / " << c.Limit;
}

TEST(LauncherText, FirstUnencodableAndFilters) {
  EXPECT_EQ(FirstUnencodable("abc 가나"), "");
  // "햏" cannot be encoded either, but only the first such character is returned. An empty result
  // means that the whole text can be stored.
  EXPECT_EQ(FirstUnencodable("가똠나햏"), "똠");
  // The input alternates label and pattern, separated by "|". Qt wants the filters joined by ";;"
  // and reads the pattern from the brackets in the label, so the separate patterns are dropped.
  EXPECT_EQ(QtFileFilter("맵 데이터 파일(*.mdf)|*.mdf|이전 맵 파일(*.map)|*.map"),
            "맵 데이터 파일(*.mdf);;이전 맵 파일(*.map)");
}

}  // namespace

namespace {

// The launcher's progress: the file in the user's data folder and the marks in the stage list.
class LauncherProgress : public Launcher {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    Previous = previous ? previous : "";
    setenv("XDG_DATA_HOME", Data.Path().string().c_str(), 1);
    File = Data.Path() / "Tobrelle" / "progress.txt";
    std::filesystem::create_directories(File.parent_path());
    // The base comes last: it builds the form, which reads the progress file as it starts. The
    // folder variable must point into the scratch folder by then, or the user's real progress
    // would be read and later written.
    Launcher::SetUp();
  }
  void TearDown() override {
    // The form goes before the variable is put back, so it does not outlive the redirected folder.
    Launcher::TearDown();
    setenv("XDG_DATA_HOME", Previous.c_str(), 1);
    if (HomeSaved) PreviousHome ? setenv("HOME", PreviousHome->c_str(), 1) : unsetenv("HOME");
  }
  // The temporary stream closes at the end of the statement, so the text is on the disk when this
  // returns. ReadFile gives an empty string for a file that does not exist.
  void WriteFile(const std::string& text) { std::ofstream(File, std::ios::binary) << text; }
  std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Starts a game whose window clears these stages (handing each over as the driver does) and
  // shows the level's ending; during runs in the window after the clears.
  void PlayAndClear(std::vector<TClearedStage> cleared, bool ended = false, std::function<void()> during = {}) {
    PlayAndClearOn(*Form, cleared, ended, during);
  }
  void PlayAndClearOn(TMenuForm& form, std::vector<TClearedStage> cleared, bool ended = false,
                      std::function<void()> during = {}) {
    // The captures by reference hold because the start click below runs this lambda before the
    // function returns. It stays in the form afterwards, so another game on the same form has to
    // go through PlayAndClear again, which replaces it.
    form.RunGameWindow = [&](QWidget*, TGame& launchers) {
      TGame game = launchers;  // the game window runs a copy
      for (const TClearedStage& clear : cleared) {
        // A clear is passed on in two ways: KeepClear hands it over at once, while the game still
        // runs, and Results reaches the launcher only when the copy is assigned back at the end.
        game.Results.Cleared.push_back(clear);
        if (game.KeepClear) game.KeepClear(clear);
      }
      game.Results.LevelEnded = ended;
      if (during) during();
      launchers = game;
    };
    form.SystemMenuStartClick();
  }
  // Points XDG_DATA_HOME (null: unset) and HOME (null: unset) elsewhere until the test ends.
  void SetFolders(const char* data, const char* home) {
    const char* previous = std::getenv("HOME");
    // Only the first call remembers HOME. A later call in the same test would otherwise save the
    // value that the test itself had set. The optional keeps "unset" apart from "empty", so
    // TearDown can restore either.
    if (!HomeSaved) PreviousHome = previous ? std::optional<std::string>(previous) : std::nullopt;
    HomeSaved = true;
    data ? setenv("XDG_DATA_HOME", data, 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home, 1) : unsetenv("HOME");
  }

  TScratchDir Data;
  std::string Previous;
  std::optional<std::string> PreviousHome;
  bool HomeSaved = false;
  std::filesystem::path File;
};

TEST_F(LauncherProgress, ClearedStagesAreMarkedWithTheirFewestPushes) {
  EXPECT_EQ(Form->StageSelector->itemText(2), " 3 째판") << "nothing cleared yet";
  EXPECT_TRUE(Warnings.isEmpty()) << "no file is no fault";
  Form->LevelSelector->setCurrentIndex(1);
  Form->LevelSelectorChange();
  // The numbers are level, stage, steps and pushes. Stage 3 is cleared twice, with 40 steps and 6
  // pushes, then 38 and 7; the best of each is kept on its own, which gives "2 3 38 6". The stage
  // list shows the pushes and the tool tip has the steps.
  PlayAndClear({{2, 3, 40, 6}, {2, 3, 38, 7}, {2, 12, 100, 20}});
  EXPECT_EQ(ReadFile(File), "Tobrelle progress 1\n2 3 38 6\n2 12 100 20\n");
  EXPECT_EQ(Form->StageSelector->itemText(2), " 3 째판  ✓ 6");
  EXPECT_EQ(Form->StageSelector->itemText(11), "12 째판  ✓ 20");
  EXPECT_EQ(Form->StageSelector->itemText(0), " 1 째판");
  EXPECT_TRUE(Form->StageSelector->itemData(2, Qt::ToolTipRole).toString().contains("38"));
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 1) << "no ending: the level stays";
  // Another level shows its own marks; the user's own set shows none.
  Form->LevelSelector->setCurrentIndex(0);
  Form->LevelSelectorChange();
  EXPECT_EQ(Form->StageSelector->itemText(2), " 3 째판");
  // A new launcher reads the marks back.
  MakeForm();
  Form->LevelSelector->setCurrentIndex(1);
  Form->LevelSelectorChange();
  EXPECT_EQ(Form->StageSelector->itemText(2), " 3 째판  ✓ 6");
  EXPECT_EQ(Form->ResolutionCheck->isChecked(), false) << "the options keep their start values";
}

TEST_F(LauncherProgress, AfterALevelsEndingTheNextLevelIsOffered) {
  Form->LevelSelector->setCurrentIndex(2);
  Form->StageSelector->setCurrentIndex(14);
  // The level's ending at index 2, level 3, moves the selectors to index 3 and stage index 0 and
  // the game to level 4, stage 1. Without an ending the selection stays, as the test above shows.
  PlayAndClear({{3, 15, 80, 9}}, true);
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 3);
  EXPECT_EQ(Form->StageSelector->currentIndex(), 0);
  EXPECT_EQ(Form->Game.SelectedLevel, 4);
  EXPECT_EQ(Form->Game.SelectedStage, 1);
  EXPECT_TRUE(Form->StatusPanel->text().contains("IQ 130 수준")) << Form->StatusPanel->text().toStdString();
  // The last level has no next one.
  Form->LevelSelector->setCurrentIndex(4);
  PlayAndClear({{5, 15, 80, 9}}, true);
  EXPECT_EQ(Form->LevelSelector->currentIndex(), 4);
}

TEST_F(LauncherProgress, ABrokenOrForeignFileIsReportedAndKeptAsideWhenProgressIsWritten) {
  struct Case {
    std::string Text;
    bool Salvaged;  // its readable line is kept
  };
  // The first text has the right heading, one good line and one unreadable line, so the good line
  // survives. The second is not a progress file at all, and nothing is taken from it.
  for (const Case& c : {Case{"Tobrelle progress 1\n1 2 20 4\nrubbish\n", true}, Case{"<1>\n8888#$\n", false}}) {
    SCOPED_TRACE(c.Text);
    std::filesystem::remove(File.string() + ".bad");
    // Written before MakeForm, because the form reads the file as it starts and gives its warning
    // then.
    WriteFile(c.Text);
    Warnings.clear();
    MakeForm();
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].contains(QString::fromStdString(File.string()))) << Warnings[0].toStdString();
    EXPECT_EQ(Form->StageSelector->itemText(1), c.Salvaged ? " 2 째판  ✓ 4" : " 2 째판");
    EXPECT_EQ(ReadFile(File), c.Text) << "nothing written before there is something to keep";
    // The first clear is what causes a write. Only then is the old file moved to ".bad" and a new
    // one written, with the salvaged line, if there is one, before the new one.
    PlayAndClear({{1, 5, 10, 1}});
    EXPECT_EQ(ReadFile(File.string() + ".bad"), c.Text) << "the old file kept aside";
    EXPECT_EQ(ReadFile(File),
              c.Salvaged ? "Tobrelle progress 1\n1 2 20 4\n1 5 10 1\n" : "Tobrelle progress 1\n1 5 10 1\n");
    EXPECT_EQ(Warnings.size(), 1) << "said once";
  }
}

TEST_F(LauncherProgress, EachClearIsOnTheDiskWhileTheGameStillRuns) {
  std::string during;
  // The last argument runs inside the game window, after the clears were handed over but before
  // Results goes back. So this text can only have been written through KeepClear.
  PlayAndClear({{1, 1, 12, 0}, {1, 2, 30, 4}}, false, [&] { during = ReadFile(File); });
  EXPECT_EQ(during, "Tobrelle progress 1\n1 1 12 0\n1 2 30 4\n") << "a game killed now loses nothing";
  EXPECT_EQ(ReadFile(File), during);
  EXPECT_EQ(Form->StageSelector->itemText(1), " 2 째판  ✓ 4");
  EXPECT_TRUE(Warnings.isEmpty());
}

TEST_F(LauncherProgress, TwoLaunchersAtOnceKeepBothTheirClears) {
  // Moved out first, because MakeForm begins by destroying whatever Form holds.
  std::unique_ptr<TMenuForm> first = std::move(Form);
  MakeForm();  // the second, started before the first has cleared anything
  PlayAndClearOn(*first, {{1, 1, 12, 0}});
  // The second launcher has not read the first one's clear, and its own 14 steps for stage 1 are
  // worse than the 12 on the disk. The file still ends with 12, so a save has to merge with what
  // is there and not simply write what this launcher knows.
  PlayAndClearOn(*Form, {{1, 2, 30, 4}, {1, 1, 14, 0}});
  EXPECT_EQ(ReadFile(File), "Tobrelle progress 1\n1 1 12 0\n1 2 30 4\n")
      << "the first's clear and its better steps stay";
  EXPECT_EQ(Form->StageSelector->itemText(0), " 1 째판  ✓ 0") << "the second shows the first's clear too";
  // The first launcher's next save keeps "1 2 30 4" in the file and brings that mark into its own
  // list, so the merge works in both directions.
  PlayAndClearOn(*first, {{1, 3, 50, 9}});
  EXPECT_EQ(ReadFile(File), "Tobrelle progress 1\n1 1 12 0\n1 2 30 4\n1 3 50 9\n");
  EXPECT_EQ(first->StageSelector->itemText(1), " 2 째판  ✓ 4") << "and the first the second's";
  EXPECT_TRUE(Warnings.isEmpty());
  first.reset();
}

TEST_F(LauncherProgress, WithoutAHomeItSaysOnceThatNothingIsKeptAndPlaysOn) {
  SetFolders(nullptr, nullptr);
  // A path relative to nothing would land in the current folder.
  const std::filesystem::path before = std::filesystem::current_path();
  // With the scratch folder as current folder, a file written under a relative path would turn up
  // in the listing below.
  std::filesystem::current_path(Data.Path());
  Warnings.clear();
  MakeForm();
  ASSERT_EQ(Warnings.size(), 1);
  EXPECT_TRUE(Warnings[0].startsWith("진행 기록을 남길 곳이 없어 이번에는 기록하지 않습니다 (HOME 이 없습니다)"))
      << Warnings[0].toStdString();
  int played = 0;
  // Unusual numbers, so that the search further down cannot mistake other progress for this test's
  // own.
  PlayAndClear({{1, 1, 4321, 321}}, false, [&] { ++played; });
  PlayAndClear({{1, 2, 4321, 321}}, false, [&] { ++played; });
  std::filesystem::current_path(before);
  EXPECT_EQ(played, 2) << "the games ran";
  EXPECT_EQ(Warnings.size(), 1) << "said once";
  EXPECT_EQ(Form->StageSelector->itemText(1), " 2 째판  ✓ 321") << "this run still shows its clears";
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(Data.Path()),
                          std::filesystem::recursive_directory_iterator()),
            1)
      << "only the folder the fixture made";
  // The mere presence of such a file proves nothing, as it may have been there before. Only this
  // test's step count in it would.
  EXPECT_FALSE(std::filesystem::exists("/.local/share/Tobrelle/progress.txt") &&
               ReadFile("/.local/share/Tobrelle/progress.txt").find("4321") != std::string::npos)
      << "never the root of the file system";
  // A HOME that is not a folder to write under says so as well.
  for (const char* home : {"", "/", "relative"}) {
    SCOPED_TRACE(home);
    // A relative XDG_DATA_HOME does not count as a folder, so the launcher falls back to HOME. An
    // empty, a root and a relative HOME are then each turned down in the same way.
    SetFolders("not/absolute", home);
    Warnings.clear();
    MakeForm();
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith("진행 기록을 남길 곳이 없어")) << Warnings[0].toStdString();
  }
}

TEST_F(LauncherProgress, AFolderThatCannotBeWrittenIsReportedOnceAfterTheGame) {
  std::filesystem::remove_all(Data.Path() / "Tobrelle");
  // A plain file with the folder's name makes each attempt to save fail, without depending on
  // access rights.
  std::ofstream(Data.Path() / "Tobrelle") << "a file where the folder would be";
  Warnings.clear();
  MakeForm();
  EXPECT_TRUE(Warnings.isEmpty()) << "nothing to say before a save";
  // Starts at -1, so the check for 0 also shows that the lambda has run.
  qsizetype duringGame = -1;
  PlayAndClear({{1, 1, 12, 0}, {1, 2, 30, 4}}, false, [&] { duringGame = Warnings.size(); });
  EXPECT_EQ(duringGame, 0) << "play is not held up by a box";
  ASSERT_EQ(Warnings.size(), 1) << "once, not at every clear";
  EXPECT_TRUE(Warnings[0].startsWith("진행 기록을 저장할 수 없습니다")) << Warnings[0].toStdString();
  EXPECT_TRUE(Warnings[0].contains("Tobrelle/progress.txt")) << Warnings[0].toStdString();
  PlayAndClear({{1, 3, 12, 0}});
  EXPECT_EQ(Warnings.size(), 1) << "nor at every game";
  EXPECT_EQ(Form->StageSelector->itemText(2), " 3 째판  ✓ 0");
  // Once it can be written again, everything this run cleared is kept.
  std::filesystem::remove(Data.Path() / "Tobrelle");
  // The failed saves have lost nothing: the launcher kept the three earlier clears in memory, so
  // this first save that works creates the folder and writes all four. The warning count stays at
  // 1.
  PlayAndClear({{1, 4, 12, 0}});
  EXPECT_EQ(ReadFile(File), "Tobrelle progress 1\n1 1 12 0\n1 2 30 4\n1 3 12 0\n1 4 12 0\n");
  EXPECT_EQ(Warnings.size(), 1);
}

}  // namespace
