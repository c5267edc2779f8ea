// TMenuForm: the launcher window, the program's main window: options, level and stage, the
// makers of the user-defined stage set, and the start of a game.
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/CMap.h"
#include "game/core/Game.h"
#include "game/core/Progress.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolBar;

// The longest start of a Wansung string that fits in limit bytes without cutting a two-byte
// character in half (a byte of 0x80 or above always takes the next byte with it).
std::string CutWansung(std::string_view wansung, std::size_t limit);

// The first character of text that Wansung cannot hold, or an empty string when there is none.
QString FirstUnencodable(const QString& text);

// The name the save dialog proposes for a set loaded from `loaded`: the same file with the
// extension ".mdf" (an old stage file's ".map" replaced), empty when nothing was loaded.
QString ProposedSaveName(const QString& loaded);

// Whether the name ends in ".map" (any case): such a file is read as an old stage file, so a
// stage set is never saved under it.
bool IsOldStageName(const QString& name);

// The folder the load dialog opens in while no file has been loaded: "sets/" in the data folder (the stage
// sets shipped beyond the built-in levels) when it exists, ending in "/"; empty otherwise.
QString FirstLoadFolder();

// A dialog filter of the form "description|pattern|description|pattern" in Qt's form
// "description;;description"; the descriptions name their patterns in parentheses already.
QString QtFileFilter(const QString& filter);

// The dialogs the launcher opens; a test puts in its own. The defaults are the real dialogs.
struct TMenuDialogs {
  // The stage file to load or to save to, or an empty string when the dialog was cancelled.
  // proposed is the file the dialog starts on, or a folder (ending in "/") it opens in; it may
  // be empty.
  std::function<QString(QWidget* parent, const QString& proposed)> OpenStageFile;
  std::function<QString(QWidget* parent, const QString& proposed)> SaveStageFile;
  // Asks whether the stage set's unsaved edits are to be saved first, with the answers save,
  // discard and cancel.
  enum class TAnswer { Save, Discard, Cancel };
  std::function<TAnswer(QWidget* parent, const QString& text)> AskSave;
  // Offers a stage set kept when the program was last ended by a signal: true to load it into
  // the editor's set, false to throw it away.
  std::function<bool(QWidget* parent, const QString& text)> AskRecovery;
  // A message box with one OK button.
  std::function<void(QWidget* parent, const QString& text)> Information;
  std::function<void(QWidget* parent, const QString& text)> Warning;
  // Opens the title window modally; it frees itself when closed.
  std::function<void(QWidget* parent)> ShowTitle;
};

// The real dialogs: file dialogs with the stage-file filters, message boxes, the title window.
TMenuDialogs DefaultMenuDialogs();

// A stage's entry in the stage list: " 1 째판", and for a cleared stage a check mark with its
// fewest pushes: " 1 째판  ✓ 12".
QString StageItemText(int stage, const TStageBest& best);

// The progress file: "progress.txt" in the user's data folder for this program (under
// XDG_DATA_HOME, see UserDataFolder); empty when there is none.
QString ProgressFilePath();
// What the launcher says when there is no data folder to keep the progress in: why, and that
// this run keeps none.
QString NoProgressPlaceText();

// Stands in for the game window until there is one: says so in a message box.
void GameWindowNotReady(QWidget* parent, TGame& game);

class TMenuForm : public QMainWindow {
 public:
  // Builds the window and all its actions and controls (FormCreate).
  explicit TMenuForm(QWidget* parent = nullptr);
  // Frees the stage map (FormDestroy).
  ~TMenuForm() override;

  // Runs one game in the game window, modally: returns when that window has closed, for
  // whatever reason. parent is the (hidden) launcher. Errors it throws are shown in a box.
  // The default says that the game window is not ready yet; the program sets the real one.
  // `game` is the launcher's game: the options and the stage chosen, and the stage set.
  std::function<void(QWidget* parent, TGame& game)> RunGameWindow = GameWindowNotReady;
  // Ends the game window RunGameWindow shows without asking anything, storing the editor's board
  // (so that RunGameWindow returns); false when there is none. The program sets the real one.
  std::function<bool()> EndGameWindow;
  TMenuDialogs Dialogs = DefaultMenuDialogs();

  // --- Handlers, named after their control and event.
  // The one-time set-up of the first show: size, panels, selections, grid headings, stage map.
  void FormShow();
  // Shows a blank and the long hint of the control under the mouse in the status bar.
  void DisplayHint(const QString& hint);
  // Start: copies the controls into the game's options, loads the user-defined set when that
  // level is chosen (a cancelled dialog starts nothing), hides the launcher, runs the game
  // window and shows the launcher again.
  void SystemMenuStartClick();
  void ToolBarStartClick() { SystemMenuStartClick(); }
  // Closes the launcher, which ends the program.
  void SystemMenuExitClick();
  // Ends the program for a signal (SIGTERM, SIGINT, SIGHUP) as F12 and then the exit would, with
  // nothing asked since no one can answer: a game window closes (the editor's board stored into
  // the set), the set's edits not saved to its file are kept as the recovered set in the user's
  // data folder (KeepUnsavedSet), and the event loop ends with 128 + the signal's number.
  void EndBySignal(int signo);
  // The signal that is ending the program, or 0.
  int EndingSignal() const { return Ending; }
  // Keeps a set with unsaved edits in the user's data folder (Recovery.h); says on stderr where,
  // or why it could not. Nothing is written for a set without unsaved edits.
  void KeepUnsavedSet();
  // At the first show: a recovered set that differs from its file is offered (AskRecovery) and
  // then removed, loaded into the editor's set as unsaved or thrown away; one identical to its
  // file is removed silently, an unreadable one set aside as "recovered.mdf.bad" with a warning.
  void OfferRecoveredSet();
  void ToolBarExitClick() { SystemMenuExitClick(); }
  // The help message box.
  void HelpMenuHelpClick();
  void ToolBarHelpClick() { HelpMenuHelpClick(); }
  // Opens the title window modally.
  void HelpMenuAboutClick();
  // Shows the panel of the edit button's state and sets Game.Options.EditMode from it.
  void ToolBarEditClick();
  // Game.SelectedLevel := index + 1 for the built-in levels, 0 for the user-defined set or none.
  void LevelSelectorChange();
  // Game.SelectedStage := index + 1; no selection leaves it.
  void StageSelectorChange();
  // The colour depth applies to full screen only: the group is enabled with the check box.
  void ExclusiveCheckClick();
  // Stores the text of a makers cell (column 1, rows 1..15) as its stage's maker, cut to 21
  // Wansung bytes; a text with a character Wansung cannot hold is not stored and says so, once
  // until a text is stored again.
  void StageMakerGridSetEditText(int column, int row, const QString& text);
  // Says that a makers cell's text holds characters Wansung cannot hold: typed is true for
  // characters of a keystroke the cell's editor refused, false for those of an edit that is not
  // stored. Said once: the same row with the same characters says nothing again until a text has
  // been stored or a new cell editor opened (ForgetRefusal).
  void RefuseText(int row, const QString& characters, bool typed);
  void ForgetRefusal() { LastRefusal.clear(); }
  // Opens the edit menu 100 right of and 250 below the launcher's top left.
  void EditMenuButtonClick();
  // Reset: empties the stage set, the grid's makers, the file name and the load dialog's file.
  // Unsaved edits are offered for saving first; cancelling keeps everything.
  void EditMenuInitClick();
  // Load: asks for a stage file, reads it into the set and the grid; the completion mark tells
  // whether it did. Unsaved edits are offered for saving first; cancelling loads nothing.
  void EditMenuLoadClick();
  // Save: asks for a file (proposing the loaded one as ".mdf") and writes the set there as a
  // stage-set file; a ".map" name is refused, and a failure is reported with its reason.
  void EditMenuSaveClick();

  // Whether the stage set differs from the one last loaded, saved or reset (maker names compared
  // by their meaningful bytes).
  bool HasUnsavedEdits() const;
  // Offers unsaved edits for saving; true when the caller may go on (saved, discarded, or there
  // was nothing to save), false when the user cancelled or the save failed.
  bool MaySetBeReplaced();

  // The grid's text at (column, row) as laid out: row 0 and column 0 are the fixed headings.
  QString GridCell(int column, int row) const;
  void SetGridCell(int column, int row, const QString& text);
  // The stage map of the whole game; null until the first show.
  TMap* Map() const { return MapObject; }
  // The game the launcher starts: its options, level and stage follow the controls.
  TGame Game;
  // The cleared stages of the built-in levels: read at the first show, then what the file held at
  // each save (other runs' clears too) merged with this run's.
  TProgress Progress;

  // Reads the progress file (a broken or foreign one is reported and set aside at the next save)
  // and marks the stage list. Without a data folder it says once that this run keeps no progress.
  void LoadProgress();
  // Merges the progress into the file and writes it whole (MergeIntoProgressFile), taking in what
  // other runs wrote meanwhile. A failure is reported once until a save works again; a lock that
  // could not be had, once. Returns whether it was written.
  bool SaveProgress();
  // A clear as the game records it (Game.KeepClear): into the progress and onto the disk at once,
  // before the game goes on to the next stage.
  void KeepClearedStage(const TClearedStage& cleared);
  // Takes what the game handed back: a clear not kept yet into the progress (saved), and after a
  // level's ending the next level chosen in the lists.
  void TakeGameResults();
  // A game that had to play without music says in the status bar which tune and why.
  void TakeMusicProblem();
  // Shows the check marks and the fewest pushes of the chosen level's cleared stages.
  void MarkClearedStages();

  // --- Components.
  QAction* SystemMenuStart;
  QAction* SystemMenuExit;
  QAction* HelpMenuHelp;
  QAction* HelpMenuAbout;
  QToolBar* ToolBar;
  QAction* ToolBarStart;
  QAction* ToolBarEdit;
  QAction* ToolBarHelp;
  QAction* ToolBarExit;
  QWidget* NormalPanel;
  QLabel* LevelLabel;
  QLabel* StageLabel;
  QComboBox* LevelSelector;
  QComboBox* StageSelector;
  QGroupBox* OptionGroup;
  QCheckBox* ExclusiveCheck;
  QCheckBox* ResolutionCheck;
  QCheckBox* FrameCheck;
  QCheckBox* MidiCheck;
  QGroupBox* PlaneGroup;
  QButtonGroup* PlaneButtons;
  QWidget* EditPanel;
  QLabel* FileNameLabel;
  QLineEdit* FileNameEdit;
  QTableWidget* StageMakerGrid;
  QPushButton* EditMenuButton;
  QMenu* EditMenu;
  QAction* EditMenuInit;
  QAction* EditMenuLoad;
  QAction* EditMenuSave;
  QLabel* StatusPanel;
  // The load dialog's file name and its completion mark: 1 when its last use loaded a file.
  QString LoadDialogFileName;
  int LoadDialogTag = 0;
  bool FirstShow = true;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing with unsaved edits asks first; cancelling keeps the window open.
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateNormalPanel(QWidget* parent);
  void CreateEditPanel(QWidget* parent);
  void CreateStatusBar();
  void FillMakerGrid();
  // A warning about the progress; held back while a game runs and shown when its window closes.
  void SayAboutProgress(const QString& text);
  bool SaveSet();
  // The set as it stands is the one in `file` (loaded, saved; empty for a reset or none).
  void MarkSaved(const QString& file = QString());
  void FinishEnding();

  TMap* MapObject = nullptr;  // Game.Map once shown
  // The set as last loaded, saved or reset: what the user would lose is the difference.
  std::array<TStageRecord, StageCount + 1> SavedStages{};
  QString SavedFile;  // the file SavedStages came from or went to; empty for none
  bool GameRunning = false;
  int Ending = 0;  // the signal ending the program
  QString LastRefusal;
  bool FillingGrid = false;
  QString ProgressPath;
  bool ProgressUnreadable = false;  // the file could not be read whole, and the player was told
  bool SaveFailureSaid = false;     // a failed save was reported, and none has worked since
  bool LockFailureSaid = false;
  QStringList HeldWarnings;  // about the progress, said once the game window has closed
};
