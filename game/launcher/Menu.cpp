// The launcher window: all actions are made in CreateActions, the handlers carry the logic.
#include "game/launcher/Menu.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QValidator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/core/Errors.h"
#include "game/core/Progress.h"
#include "game/core/Recovery.h"
#include "game/core/UserFolders.h"
#include "game/host/DataFiles.h"
#include "game/launcher/Faces.h"
#include "game/launcher/Icons.h"
#include "game/launcher/Title.h"
#include "game/objects/System.h"
#include "textlib/WS2JH.h"

namespace {

// The window's own texts.
const QString Caption = QStringLiteral("Tobrelle");
const QString LoadFilter = QStringLiteral("맵 데이터 파일(*.mdf)|*.mdf|이전 맵 파일(*.map)|*.map");
const QString SaveFilter = QStringLiteral("맵 데이터 파일(*.mdf)|*.mdf");
// The joke line first, then the keys in short.
const QString HelpText = QStringLiteral(
    "모르면 하지마!\n"
    "\n"
    "변기까지 걸어가거나 돌을 밀어 더미 위에 세우면 다음 판입니다.\n"
    "방향키: ↑ 오른쪽 위, ↓ 왼쪽 아래, ← 왼쪽 위, → 오른쪽 아래로 한 칸\n"
    "스페이스: 바라보는 돌 밀기 (돌은 막힐 때까지 미끄러집니다)\n"
    "Backspace 나 Ctrl+Z: 되돌리기 (편집도)    Ctrl+Y 나 Shift+Backspace: 되돌린 것 다시 하기\n"
    "마우스 왼쪽: 누른 곳까지 걷기, 바로 옆 돌을 누르면 밀기\n"
    "Esc 나 마우스 오른쪽: 메뉴 (다시 하기, 해답 보기, 그만하기)\n"
    "Tab (누르고 있는 동안): 판 전체와 걸음, 밀기, 되돌리기, 힌트 수 보기\n"
    "F11: 움직임을 AutoGrap.Txt 에 적기    F12: 게임 창 닫기\n"
    "편집: 1~9 바닥 칠하기 (마우스 왼쪽은 같은 바닥), + - 높이, 0 돌 넣기/빼기");
const QString NotReadyText = QStringLiteral("게임 창은 아직 준비 중입니다.");
const QString MakerHeading = QStringLiteral("판을 만든 사람");
const QString ProgressFileName = QStringLiteral("progress.txt");

constexpr int WindowWidth = 290;
constexpr int ToolBarHeight = 26;
constexpr int PanelHeight = 218;
constexpr int StatusBarHeight = 22;
constexpr std::size_t MakerBytes = 21;

// Gives a control its hint: the part before the bar is the tooltip, the part after it the text
// the status bar shows while the mouse is over the control.
template <typename Control>
void SetHint(Control* control, const QString& hint) {
  int bar = hint.indexOf(QLatin1Char('|'));
  control->setToolTip(bar < 0 ? hint : hint.left(bar));
  control->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// The characters of text that Wansung cannot hold, in order, each as often as it occurs.
QStringList Unencodable(const QString& text) {
  QStringList characters;
  for (char32_t c : text.toUcs4()) {
    QString one = QString::fromUcs4(&c, 1);
    if (!ws2jh::IsWansungEncodable(one.toStdString())) characters << one;
  }
  return characters;
}

// Refuses a keystroke that brings in a character Wansung cannot hold. Characters of that kind
// already in the text (a broken name read from a file) do not make every key fail. Qt asks
// several times about one keystroke; the form says it once.
class TWansungValidator : public QValidator {
 public:
  TWansungValidator(QObject* parent, std::function<void(const QString&)> refused)
      : QValidator(parent), Refused(std::move(refused)) {}
  State validate(QString& input, int&) const override {
    QStringList added = Unencodable(input);
    for (const QString& old : Unencodable(Accepted)) added.removeOne(old);
    if (added.isEmpty()) return Acceptable;
    Refused(added.join(QString()));
    return Invalid;
  }
  // The editor's text as last accepted.
  QString Accepted;

 private:
  std::function<void(const QString&)> Refused;
};

// The makers grid's editor: every change of the text goes to the stage set at once.
class TMakerDelegate : public QStyledItemDelegate {
 public:
  explicit TMakerDelegate(TMenuForm* form) : QStyledItemDelegate(form), Form(form) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new QLineEdit(parent);
    int row = index.row() + 1;
    auto* validator =
        new TWansungValidator(editor, [form = Form, row](const QString& added) { form->RefuseText(row, added, true); });
    editor->setValidator(validator);
    QObject::connect(editor, &QLineEdit::textChanged, validator,
                     [validator](const QString& text) { validator->Accepted = text; });
    QObject::connect(editor, &QLineEdit::textEdited, Form,
                     [form = Form, row](const QString& text) { form->StageMakerGridSetEditText(1, row, text); });
    Form->ForgetRefusal();
    return editor;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = static_cast<QLineEdit*>(editor);
    QString text = index.data(Qt::EditRole).toString();
    // The cell's own text is no keystroke: it is accepted as it is.
    if (auto* validator = dynamic_cast<const TWansungValidator*>(line->validator()))
      const_cast<TWansungValidator*>(validator)->Accepted = text;
    line->setText(text);
  }

 private:
  TMenuForm* Form;
};

QString RunFileDialog(QWidget* parent, const QString& caption, const QString& filter, const QString& proposed,
                      bool save) {
  QFileDialog dialog(parent, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters(QtFileFilter(filter).split(QStringLiteral(";;")));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) dialog.setDefaultSuffix(QStringLiteral("mdf"));
  if (proposed.endsWith(QLatin1Char('/')))
    dialog.setDirectory(proposed);
  else if (!proposed.isEmpty())
    dialog.selectFile(proposed);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& text, int x, int y, bool on) {
  auto* check = new QCheckBox(text, parent);
  check->setGeometry(x, y, 130, 17);
  check->setChecked(on);
  return check;
}

}  // namespace

QString StageItemText(int stage, const TStageBest& best) {
  QString text = QStringLiteral("%1 째판").arg(stage, 2);
  if (best.Cleared) text += QStringLiteral("  ✓ %1").arg(best.Pushes);
  return text;
}

QString ProgressFilePath() {
  const std::string folder = UserDataFolder();
  return folder.empty() ? QString() : QString::fromStdString(folder) + QLatin1Char('/') + ProgressFileName;
}

QString NoProgressPlaceText() {
  const char* home = std::getenv("HOME");
  const QString reason =
      !home || !*home ? QStringLiteral("HOME 이 없습니다")
                      : QStringLiteral("HOME \"%1\" 은 쓸 수 있는 폴더가 아닙니다").arg(QString::fromLocal8Bit(home));
  return QStringLiteral(
             "진행 기록을 남길 곳이 없어 이번에는 기록하지 않습니다 (%1).\n"
             "XDG_DATA_HOME 이나 HOME 에 절대 경로의 폴더를 주면 그 안의 \"Tobrelle/%2\" 에 남깁니다. "
             "깬 판 표시는 이번 실행 동안만 남습니다.")
      .arg(reason, ProgressFileName);
}

std::string CutWansung(std::string_view wansung, std::size_t limit) {
  std::size_t end = 0;
  while (end < wansung.size()) {
    bool pair = static_cast<std::uint8_t>(wansung[end]) >= 0x80 && end + 1 < wansung.size();
    std::size_t next = end + (pair ? 2 : 1);
    if (next > limit) break;
    end = next;
  }
  return std::string(wansung.substr(0, end));
}

QString FirstUnencodable(const QString& text) {
  for (char32_t c : text.toUcs4()) {
    QString one = QString::fromUcs4(&c, 1);
    if (!ws2jh::IsWansungEncodable(one.toStdString())) return one;
  }
  return {};
}

QString ProposedSaveName(const QString& loaded) {
  if (loaded.isEmpty()) return {};
  QFileInfo info(loaded);
  if (info.suffix().compare(QStringLiteral("mdf"), Qt::CaseInsensitive) == 0) return loaded;
  QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
  return loaded.left(loaded.size() - info.fileName().size()) + base + QStringLiteral(".mdf");
}

QString FirstLoadFolder() {
  QString folder = QString::fromStdString(DataFolder()) + QStringLiteral("sets/");
  return !DataFolder().empty() && QFileInfo(folder).isDir() ? folder : QString();
}

bool IsOldStageName(const QString& name) { return name.endsWith(QStringLiteral(".map"), Qt::CaseInsensitive); }

QString QtFileFilter(const QString& filter) {
  QStringList parts = filter.split(QLatin1Char('|'));
  QStringList descriptions;
  for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
  return descriptions.join(QStringLiteral(";;"));
}

TMenuDialogs DefaultMenuDialogs() {
  TMenuDialogs d;
  d.OpenStageFile = [](QWidget* parent, const QString& proposed) {
    return RunFileDialog(parent, QStringLiteral("맵 읽기"), LoadFilter, proposed, false);
  };
  d.SaveStageFile = [](QWidget* parent, const QString& proposed) {
    return RunFileDialog(parent, QStringLiteral("맵 저장"), SaveFilter, proposed, true);
  };
  d.Information = [](QWidget* parent, const QString& text) { QMessageBox::information(parent, Caption, text); };
  d.Warning = [](QWidget* parent, const QString& text) { QMessageBox::warning(parent, Caption, text); };
  d.AskSave = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, Caption, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("저장"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("저장 안 함"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return TMenuDialogs::TAnswer::Save;
    if (box.clickedButton() == discard) return TMenuDialogs::TAnswer::Discard;
    return TMenuDialogs::TAnswer::Cancel;
  };
  d.AskRecovery = [](QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, Caption, text, QMessageBox::NoButton, parent);
    QPushButton* load = box.addButton(QStringLiteral("불러오기"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("버리기"), QMessageBox::DestructiveRole);
    box.setDefaultButton(load);
    box.setEscapeButton(load);  // closing the box loses nothing
    box.exec();
    return box.clickedButton() != discard;
  };
  d.ShowTitle = [](QWidget* parent) { (new TTitleForm(parent))->exec(); };
  return d;
}

void GameWindowNotReady(QWidget* parent, TGame&) { QMessageBox::information(parent, Caption, NotReadyText); }

TMenuForm::TMenuForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(Caption);
  setWindowIcon(LauncherIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFont(KoreanFont(QStringLiteral("바탕"), 13));
  CreateActions();
  CreateMenus();
  CreateToolBar();
  auto* central = new QWidget(this);
  CreateNormalPanel(central);
  CreateEditPanel(central);
  setCentralWidget(central);
  CreateStatusBar();
  Game.KeepClear = [this](const TClearedStage& cleared) { KeepClearedStage(cleared); };
}

TMenuForm::~TMenuForm() {
  // The grid is destroyed with the window's children, after this object has stopped being a
  // TMenuForm; clearing its items then emits itemChanged, which must not reach the handler.
  if (StageMakerGrid) StageMakerGrid->disconnect(this);
}

// Every command of the window, with its texts, shortcut, hint and handler.
void TMenuForm::CreateActions() {
  auto make = [this](const QString& text, void (TMenuForm::*handler)()) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  SystemMenuStart = make(QStringLiteral("시작"), &TMenuForm::SystemMenuStartClick);
  SystemMenuStart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  SystemMenuExit = make(QStringLiteral("끝내기"), &TMenuForm::SystemMenuExitClick);
  SystemMenuExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  HelpMenuHelp = make(QStringLiteral("게임 방법"), &TMenuForm::HelpMenuHelpClick);
  HelpMenuAbout = make(QStringLiteral("이 게임은"), &TMenuForm::HelpMenuAboutClick);

  ToolBarStart = make(QStringLiteral("시작"), &TMenuForm::ToolBarStartClick);
  ToolBarStart->setIcon(ToolBarIcon(0));
  SetHint(ToolBarStart, QStringLiteral("게임 시작|게임을 시작 합니다"));
  ToolBarEdit = make(QStringLiteral("편집"), &TMenuForm::ToolBarEditClick);
  ToolBarEdit->setCheckable(true);
  ToolBarEdit->setIcon(ToolBarIcon(1));
  SetHint(ToolBarEdit, QStringLiteral("편집 모드|편집 모드로 들어갑니다"));
  ToolBarHelp = make(QStringLiteral("도움말"), &TMenuForm::ToolBarHelpClick);
  ToolBarHelp->setIcon(ToolBarIcon(2));
  SetHint(ToolBarHelp, QStringLiteral("게임 방법|게임 방법을 알려줍니다"));
  ToolBarExit = make(QStringLiteral("끝내기"), &TMenuForm::ToolBarExitClick);
  ToolBarExit->setIcon(ToolBarIcon(3));
  SetHint(ToolBarExit, QStringLiteral("게임 끝|게임을 끝냅니다"));

  EditMenuInit = make(QStringLiteral("맵 초기화"), &TMenuForm::EditMenuInitClick);
  EditMenuLoad = make(QStringLiteral("맵 읽기"), &TMenuForm::EditMenuLoadClick);
  EditMenuSave = make(QStringLiteral("맵 저장"), &TMenuForm::EditMenuSaveClick);
}

void TMenuForm::CreateMenus() {
  QMenu* system = menuBar()->addMenu(QStringLiteral("시스템(&S)"));
  system->addAction(SystemMenuStart);
  system->addSeparator();
  system->addAction(SystemMenuExit);
  QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
  help->addAction(HelpMenuHelp);
  help->addAction(HelpMenuAbout);
  EditMenu = new QMenu(this);
  EditMenu->addAction(EditMenuInit);
  EditMenu->addAction(EditMenuLoad);
  EditMenu->addAction(EditMenuSave);
}

void TMenuForm::CreateToolBar() {
  ToolBar = addToolBar(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  ToolBar->setFixedHeight(ToolBarHeight);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar->setFont(KoreanFont(QStringLiteral("돋움"), 13));
  ToolBar->setStyleSheet(
      QStringLiteral("QToolBar { background: white; border-top: 1px solid #a0a0a0; border-bottom: 1px solid #a0a0a0;"
                     " padding: 0px; spacing: 1px; }"
                     "QToolButton { padding: 1px 3px; }"));
  ToolBar->addSeparator();
  ToolBar->addAction(ToolBarStart);
  ToolBar->addAction(ToolBarEdit);
  ToolBar->addSeparator();
  ToolBar->addAction(ToolBarHelp);
  ToolBar->addAction(ToolBarExit);
}

void TMenuForm::CreateNormalPanel(QWidget* parent) {
  NormalPanel = new QWidget(parent);
  NormalPanel->setGeometry(0, 0, 289, PanelHeight);
  LevelLabel = MakeLabel(NormalPanel, QStringLiteral("아이큐 선택"), 16, 28);
  StageLabel = MakeLabel(NormalPanel, QStringLiteral("판 수   선택"), 16, 56);

  LevelSelector = new QComboBox(NormalPanel);
  LevelSelector->setGeometry(120, 24, 145, 21);
  LevelSelector->addItems({QStringLiteral("IQ 100 수준"), QStringLiteral("IQ 110 수준"), QStringLiteral("IQ 120 수준"),
                           QStringLiteral("IQ 130 수준"), QStringLiteral("IQ 140 수준"),
                           QStringLiteral("사용자 정의")});
  SetHint(LevelSelector, QStringLiteral("IQ 100 에서 140 까지|도전할 아이큐를 넣으세요"));
  connect(LevelSelector, &QComboBox::activated, this, [this] { LevelSelectorChange(); });

  StageSelector = new QComboBox(NormalPanel);
  StageSelector->setGeometry(120, 48, 145, 21);
  for (int stage = 1; stage <= StageCount; ++stage) StageSelector->addItem(StageItemText(stage, {}));
  SetHint(StageSelector, QStringLiteral("총 15 판까지|하고싶은 판을 고르세요"));
  connect(StageSelector, &QComboBox::activated, this, [this] { StageSelectorChange(); });

  OptionGroup = new QGroupBox(QStringLiteral(" 여기는 옵션입니다 "), NormalPanel);
  OptionGroup->setGeometry(16, 80, 161, 121);
  ExclusiveCheck = MakeCheck(OptionGroup, QStringLiteral("전체 화면 모드"), 24, 24, false);
  ResolutionCheck = MakeCheck(OptionGroup, QStringLiteral("고해상도 사용"), 24, 48, false);
  FrameCheck = MakeCheck(OptionGroup, QStringLiteral("속도 동기화 사용"), 24, 72, true);
  MidiCheck = MakeCheck(OptionGroup, QStringLiteral("음악, 음향 사용"), 24, 96, true);
  connect(ExclusiveCheck, &QCheckBox::clicked, this, [this] { ExclusiveCheckClick(); });

  PlaneGroup = new QGroupBox(QStringLiteral(" 또 옵션 "), NormalPanel);
  PlaneGroup->setGeometry(192, 80, 73, 121);
  PlaneButtons = new QButtonGroup(PlaneGroup);
  const QString depths[] = {QStringLiteral(" 8 BPP"), QStringLiteral("16 BPP"), QStringLiteral("24 BPP"),
                            QStringLiteral("32 BPP")};
  for (int i = 0; i < 4; ++i) {
    auto* item = new QRadioButton(depths[i], PlaneGroup);
    item->setGeometry(8, 20 + 24 * i, 62, 18);
    PlaneButtons->addButton(item, i);
  }
  PlaneButtons->button(0)->setChecked(true);
}

void TMenuForm::CreateEditPanel(QWidget* parent) {
  EditPanel = new QWidget(parent);
  EditPanel->setGeometry(0, 0, WindowWidth, PanelHeight);
  FileNameLabel = MakeLabel(EditPanel, QStringLiteral("저장 파일명"), 16, 28);
  FileNameEdit = new QLineEdit(EditPanel);
  FileNameEdit->setGeometry(120, 24, 145, 21);

  StageMakerGrid = new QTableWidget(StageCount, 1, EditPanel);
  StageMakerGrid->setGeometry(16, 56, 250, 105);
  StageMakerGrid->verticalHeader()->setFixedWidth(30);
  StageMakerGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StageMakerGrid->verticalHeader()->setDefaultSectionSize(20);
  StageMakerGrid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  StageMakerGrid->horizontalHeader()->setFixedHeight(20);
  StageMakerGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StageMakerGrid->setColumnWidth(0, 201);
  StageMakerGrid->setHorizontalHeaderItem(0, new QTableWidgetItem());
  for (int row = 0; row < StageCount; ++row) {
    StageMakerGrid->setVerticalHeaderItem(row, new QTableWidgetItem());
    StageMakerGrid->setItem(row, 0, new QTableWidgetItem());
  }
  StageMakerGrid->setShowGrid(true);
  StageMakerGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StageMakerGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  StageMakerGrid->setItemDelegate(new TMakerDelegate(this));
  connect(StageMakerGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FillingGrid) StageMakerGridSetEditText(1, item->row() + 1, item->text());
  });

  EditMenuButton = new QPushButton(QStringLiteral("편집 메뉴"), EditPanel);
  EditMenuButton->setGeometry(192, 176, 75, 25);
  EditMenuButton->setFont(KoreanFont(QStringLiteral("돋움"), 13));
  connect(EditMenuButton, &QPushButton::clicked, this, [this] { EditMenuButtonClick(); });
}

void TMenuForm::CreateStatusBar() {
  StatusPanel = new QLabel(QStringLiteral(" "));
  statusBar()->addWidget(StatusPanel, 1);
  statusBar()->setFixedHeight(StatusBarHeight);
  statusBar()->setSizeGripEnabled(false);
}

void TMenuForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FirstShow) FormShow();
}

bool TMenuForm::event(QEvent* event) {
  // The long hint of the control under the mouse arrives as a status tip.
  if (event->type() == QEvent::StatusTip) {
    DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void TMenuForm::closeEvent(QCloseEvent* event) {
  if (MaySetBeReplaced())
    event->accept();
  else
    event->ignore();
}

void TMenuForm::FormShow() {
  if (!FirstShow) return;
  setFixedSize(WindowWidth, menuBar()->sizeHint().height() + ToolBarHeight + PanelHeight + StatusBarHeight);
  NormalPanel->setVisible(true);
  EditPanel->setVisible(false);
  EditPanel->move(NormalPanel->pos());
  LevelSelector->setCurrentIndex(0);
  LevelSelectorChange();
  StageSelector->setCurrentIndex(0);
  StageSelectorChange();
  ExclusiveCheckClick();
  SetGridCell(1, 0, MakerHeading);
  for (int row = 1; row <= StageCount; ++row) SetGridCell(0, row, QString::number(row));
  MapObject = &Game.Map;
  MarkSaved();
  LoadProgress();
  FirstShow = false;
  OfferRecoveredSet();
}

void TMenuForm::DisplayHint(const QString& hint) {
  StatusPanel->setText(QStringLiteral(" ") + hint);
  StatusPanel->setToolTip(QString());
}

void TMenuForm::LevelSelectorChange() {
  int index = LevelSelector->currentIndex();
  Game.SelectedLevel = index >= 0 && index <= 4 ? index + 1 : 0;
  MarkClearedStages();
}

void TMenuForm::StageSelectorChange() {
  int index = StageSelector->currentIndex();
  if (index >= 0 && index < StageCount) Game.SelectedStage = index + 1;
}

void TMenuForm::ExclusiveCheckClick() { PlaneGroup->setEnabled(ExclusiveCheck->isChecked()); }

void TMenuForm::ToolBarEditClick() {
  bool down = ToolBarEdit->isChecked();
  NormalPanel->setVisible(!down);
  EditPanel->setVisible(down);
  Game.Options.EditMode = down ? 1 : 0;
}

void TMenuForm::SystemMenuStartClick() {
  Game.Options.FullScreen = ExclusiveCheck->isChecked();
  Game.Options.HighResolution = ResolutionCheck->isChecked();
  Game.Options.FrameSync = FrameCheck->isChecked();
  Game.Options.SoundOn = MidiCheck->isChecked();
  LevelSelectorChange();
  StageSelectorChange();
  // Copied even while the group is disabled; the game window then uses the desktop's depth.
  BytesPerPixel = static_cast<std::uint16_t>(PlaneButtons->checkedId() + 1);
  if (Game.SelectedLevel == 0) {
    EditMenuLoadClick();
    if (LoadDialogTag == 0) return;
  }
  hide();
  // The launcher is hidden while the game runs: closing the game window must not end the program.
  bool quitOnClose = QApplication::quitOnLastWindowClosed();
  QApplication::setQuitOnLastWindowClosed(false);
  // A game in play puts a built-in level's set in place of the user's; the user's set comes back
  // when the game window closes. Only the editor changes the set on purpose.
  std::optional<std::array<TStageRecord, StageCount + 1>> userSet;
  if (MapObject && !Game.Options.EditMode) userSet = MapObject->Stages;
  // What is to be said about the progress while the game runs waits until its window has closed,
  // so that play is never held up by a box.
  GameRunning = true;
  try {
    if (RunGameWindow) RunGameWindow(this, Game);
  } catch (const std::exception& error) {
    if (!Ending) Dialogs.Warning(this, QString::fromUtf8(error.what()));
  }
  GameRunning = false;
  // When a signal ends the program nobody is there to answer a box: the warnings go to stderr.
  for (const QString& text : std::exchange(HeldWarnings, {})) {
    if (Ending)
      std::fprintf(stderr, "mirelon: %s\n", text.toLocal8Bit().constData());
    else
      Dialogs.Warning(this, text);
  }
  if (userSet && MapObject) MapObject->Stages = *userSet;
  TakeGameResults();
  TakeMusicProblem();
  QApplication::setQuitOnLastWindowClosed(quitOnClose);
  if (Ending) {  // a signal came during the game: the window has closed, now the rest
    FinishEnding();
    return;
  }
  show();
}

void TMenuForm::LoadProgress() {
  ProgressPath = ProgressFilePath();
  if (ProgressPath.isEmpty()) {
    SayAboutProgress(NoProgressPlaceText());
    return;
  }
  TProgressRead read = LoadProgressFile(ProgressPath.toStdString());
  Progress = read.Progress;
  ProgressUnreadable = !read.Error.empty();
  if (ProgressUnreadable) {
    QString reason = QString::fromStdString(read.Error);
    SayAboutProgress(read.Foreign ? QStringLiteral("진행 기록 파일이 아니어서 무시합니다:\n%1\n"
                                                   "새 기록을 남길 때 이 파일은 \"%2.bad\" 로 옮겨 둡니다.")
                                        .arg(reason, ProgressFileName)
                                  : QStringLiteral("진행 기록의 일부를 읽을 수 없어 무시합니다:\n%1\n"
                                                   "읽은 기록은 그대로 쓰고, 새 기록을 남길 때 원래 파일은 "
                                                   "\"%2.bad\" 로 옮겨 둡니다.")
                                        .arg(reason, ProgressFileName));
  }
  MarkClearedStages();
}

bool TMenuForm::SaveProgress() {
  if (ProgressPath.isEmpty()) return false;
  const TProgressSave save = MergeIntoProgressFile(ProgressPath.toStdString(), Progress);
  Progress = save.Merged;
  if (!save.KeptAside.empty()) {
    // Said at the start already, unless the file went bad since.
    if (!ProgressUnreadable)
      SayAboutProgress(QStringLiteral("진행 기록 파일을 읽을 수 없어 \"%1\" 로 옮겨 두고 새로 저장했습니다:\n%2")
                           .arg(QString::fromStdString(save.KeptAside), QString::fromStdString(save.ReadError)));
    ProgressUnreadable = false;
  }
  if (!save.Written) {
    // Said once: a player who cannot save is not told again at every clear, until a save has worked.
    if (!SaveFailureSaid) {
      SayAboutProgress(
          !save.ReadError.empty() && save.KeptAside.empty()
              ? QStringLiteral("진행 기록을 저장하지 않았습니다: 읽을 수 없는 옛 파일을 옮기지 못했습니다.\n%1")
                    .arg(ProgressPath)
              : QStringLiteral("진행 기록을 저장할 수 없습니다:\n%1\n깬 판은 다음에 깰 때 다시 저장해 봅니다.")
                    .arg(QString::fromStdString(save.Error)));
      SaveFailureSaid = true;
    }
    return false;
  }
  SaveFailureSaid = false;
  if (!save.LockError.empty() && !LockFailureSaid) {
    SayAboutProgress(QStringLiteral("진행 기록을 잠그지 못한 채 저장했습니다 (같이 실행 중인 게임의 기록과 "
                                    "겹치면 어느 한쪽의 새 기록이 빠질 수 있습니다):\n%1")
                         .arg(QString::fromStdString(save.LockError)));
    LockFailureSaid = true;
  }
  return true;
}

void TMenuForm::KeepClearedStage(const TClearedStage& cleared) {
  Progress.Record(cleared);
  SaveProgress();
  MarkClearedStages();
}

void TMenuForm::SayAboutProgress(const QString& text) {
  if (GameRunning)
    HeldWarnings << text;
  else
    Dialogs.Warning(this, text);
}

void TMenuForm::TakeGameResults() {
  TGameResults results = std::move(Game.Results);
  Game.Results = {};
  // Each clear was kept as the game recorded it; one the game did not hand over then is kept now.
  bool changed = false;
  for (const TClearedStage& cleared : results.Cleared) changed = Progress.Record(cleared) || changed;
  if (changed) SaveProgress();
  const int level = Game.SelectedLevel;
  if (results.LevelEnded && level >= 1 && level < ProgressLevels) {
    // The next level is offered: chosen in the lists, from its first stage.
    LevelSelector->setCurrentIndex(level);
    StageSelector->setCurrentIndex(0);
    LevelSelectorChange();
    StageSelectorChange();
    StatusPanel->setText(QStringLiteral(" 다음은 %1 에 도전해 보세요!").arg(LevelSelector->currentText()));
  }
  MarkClearedStages();
}

void TMenuForm::TakeMusicProblem() {
  if (Game.MusicProblem.empty()) return;
  const QString text = QStringLiteral(" 음악 파일을 틀 수 없어 음악 없이 했습니다: ") +
                       QString::fromStdString(Game.MusicProblem);
  StatusPanel->setText(text);
  // The window is narrow: the whole line, with the file and the reason, is the panel's tip too.
  StatusPanel->setToolTip(text.trimmed());
  Game.MusicProblem.clear();
}

void TMenuForm::MarkClearedStages() {
  const int level = Game.SelectedLevel;
  for (int stage = 1; stage <= StageCount && stage <= StageSelector->count(); ++stage) {
    TStageBest best = level >= 1 ? Progress.Best(level, stage) : TStageBest{};
    StageSelector->setItemText(stage - 1, StageItemText(stage, best));
    StageSelector->setItemData(
        stage - 1,
        best.Cleared ? QStringLiteral("깬 판: 가장 적은 걸음 %1, 가장 적은 밀기 %2").arg(best.Steps).arg(best.Pushes)
                     : QVariant(),
        Qt::ToolTipRole);
  }
}

void TMenuForm::SystemMenuExitClick() { close(); }

void TMenuForm::EndBySignal(int signo) {
  if (Ending) return;
  Ending = signo;
  // The game window first; the start command finishes the ending once its window has returned.
  if (GameRunning && EndGameWindow && EndGameWindow()) return;
  FinishEnding();
}

void TMenuForm::FinishEnding() {
  KeepUnsavedSet();
  // Every loop ends, a dialog's too: nothing waits for an answer.
  QApplication::exit(128 + Ending);
}

void TMenuForm::KeepUnsavedSet() {
  if (!HasUnsavedEdits()) return;
  const std::string folder = UserDataFolder();
  if (folder.empty()) {
    std::fprintf(stderr,
                 "mirelon: the stage set's unsaved edits are lost: no folder to keep them in "
                 "(neither XDG_DATA_HOME nor HOME names one)\n");
    return;
  }
  try {
    KeepRecoveredSet(folder, MapObject->Stages, SavedFile.toStdString());
    std::fprintf(stderr, "mirelon: the stage set's unsaved edits were kept in %s\n", RecoveredSetPath(folder).c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mirelon: the stage set's unsaved edits could not be kept: %s\n", error.what());
  }
}

void TMenuForm::OfferRecoveredSet() {
  const std::string folder = UserDataFolder();
  if (folder.empty() || !MapObject) return;
  TRecoveryFound found = FindRecoveredSet(folder);
  switch (found.State) {
    case TRecoveryState::None: return;
    case TRecoveryState::Same: RemoveRecoveredSet(folder); return;
    case TRecoveryState::Unreadable: {
      const std::string aside = SetRecoveredSetAside(folder);
      Dialogs.Warning(
          this, QStringLiteral("지난번에 남겨 둔 맵을 읽을 수 없습니다:\n%1\n%2")
                    .arg(QString::fromStdString(found.Error),
                         aside.empty()
                             ? QStringLiteral("그 파일은 그대로 둡니다.")
                             : QStringLiteral("그 파일은 \"%1\" 로 옮겨 둡니다.").arg(QString::fromStdString(aside))));
      return;
    }
    case TRecoveryState::Differs: break;
  }
  const QString file = QString::fromStdString(found.BelongsTo);
  const QString text = QStringLiteral(
                           "지난번에 프로그램이 갑자기 끝나면서 저장하지 않은 맵을 남겨 두었습니다%1.\n"
                           "편집할 맵으로 불러올까요? 버리면 다시 찾을 수 없습니다.")
                           .arg(file.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(QFileInfo(file).fileName()));
  if (Dialogs.AskRecovery(this, text)) {
    // The set as it was, unsaved: saving it is the player's choice, to the file it came from or another.
    MapObject->Stages = found.Stages;
    SavedStages = found.InFile.value_or(TStageSet{});
    SavedFile = file;
    LoadDialogFileName = file;
    FileNameEdit->setText(file.isEmpty() ? QString() : QFileInfo(file).fileName());
    FillMakerGrid();
    ToolBarEdit->setChecked(true);
    ToolBarEditClick();
  }
  if (!RemoveRecoveredSet(folder))
    Dialogs.Warning(
        this,
        QStringLiteral("남겨 둔 맵 파일을 지울 수 없습니다: %1").arg(QString::fromStdString(RecoveredSetPath(folder))));
}

void TMenuForm::HelpMenuHelpClick() { Dialogs.Information(this, HelpText); }

void TMenuForm::HelpMenuAboutClick() { Dialogs.ShowTitle(this); }

void TMenuForm::EditMenuButtonClick() { EditMenu->popup(pos() + QPoint(100, 250)); }

void TMenuForm::EditMenuInitClick() {
  if (!MaySetBeReplaced()) return;
  LoadDialogFileName.clear();
  FileNameEdit->clear();
  if (MapObject) MapObject->ClearStages();
  FillingGrid = true;
  for (int row = 1; row <= StageCount; ++row) SetGridCell(1, row, QString());
  FillingGrid = false;
  ForgetRefusal();
  MarkSaved();
}

void TMenuForm::EditMenuLoadClick() {
  LoadDialogTag = 0;
  if (!MaySetBeReplaced()) return;
  QString file = Dialogs.OpenStageFile(this, LoadDialogFileName.isEmpty() ? FirstLoadFolder() : LoadDialogFileName);
  if (file.isEmpty() || !MapObject) return;
  LoadDialogFileName = file;
  QString shortName = QFileInfo(file).fileName();
  try {
    // A file that cannot be opened leaves the set in memory, which a start then plays.
    std::string whyNot;
    if (!MapObject->LoadStageFile(file.toStdString(), &whyNot))
      Dialogs.Warning(this, QStringLiteral("맵 파일을 열 수 없습니다: %1 (%2)\n지금 있는 맵을 그대로 씁니다.")
                                .arg(shortName, QString::fromStdString(whyNot)));
    else
      MarkSaved(file);
  } catch (const TLoadError& error) {
    // The name is given once, above the reason and where the file ended.
    QString where =
        error.Offset == TLoadError::NoOffset ? QString() : QStringLiteral(", %1 바이트에서").arg(error.Offset);
    Dialogs.Warning(this, QStringLiteral("맵 파일을 읽을 수 없습니다: %1\n(%2%3)")
                              .arg(shortName, QString::fromStdString(error.Reason), where));
    return;
  } catch (const std::exception& error) {
    Dialogs.Warning(
        this, QStringLiteral("맵 파일을 읽을 수 없습니다: %1\n(%2)").arg(shortName, QString::fromUtf8(error.what())));
    return;
  }
  FileNameEdit->setText(shortName);
  FillMakerGrid();
  LoadDialogTag = 1;
}

void TMenuForm::EditMenuSaveClick() { SaveSet(); }

bool TMenuForm::SaveSet() {
  QString file = Dialogs.SaveStageFile(this, ProposedSaveName(LoadDialogFileName));
  if (file.isEmpty() || !MapObject) return false;
  if (IsOldStageName(file)) {
    Dialogs.Warning(this, QStringLiteral("이전 맵 파일(.map)에는 저장할 수 없습니다: %1\n"
                                         "맵은 맵 데이터 파일(.mdf)로 저장합니다.")
                              .arg(QFileInfo(file).fileName()));
    return false;
  }
  // A set that did not reach the disk must not look saved; the error names the file and why.
  try {
    MapObject->SaveStageFile(file.toStdString());
  } catch (const std::exception& error) {
    Dialogs.Warning(this, QStringLiteral("맵 파일을 저장할 수 없습니다.\n%1").arg(QString::fromUtf8(error.what())));
    return false;
  }
  FileNameEdit->setText(QFileInfo(file).fileName());
  MarkSaved(file);
  return true;
}

void TMenuForm::MarkSaved(const QString& file) {
  if (!MapObject) return;
  SavedStages = MapObject->Stages;
  SavedFile = file;
}

bool TMenuForm::HasUnsavedEdits() const { return MapObject && !SameStageSet(MapObject->Stages, SavedStages); }

bool TMenuForm::MaySetBeReplaced() {
  if (!HasUnsavedEdits()) return true;
  switch (Dialogs.AskSave(this, QStringLiteral("저장하지 않고 고친 맵이 있습니다.\n지금 저장할까요?"))) {
    case TMenuDialogs::TAnswer::Save: return SaveSet();
    case TMenuDialogs::TAnswer::Discard: return true;
    case TMenuDialogs::TAnswer::Cancel: break;
  }
  return false;
}

void TMenuForm::StageMakerGridSetEditText(int column, int row, const QString& text) {
  if (column != 1 || row < 1 || row > StageCount || !MapObject) return;
  QStringList bad = Unencodable(text);
  if (!bad.isEmpty()) {
    RefuseText(row, bad.join(QString()), false);
    return;
  }
  std::string wansung = ws2jh::Utf8ToWansung(text.toStdString());
  SetMakerString(MapObject->Stages[row], CutWansung(wansung, MakerBytes));
  ForgetRefusal();
}

void TMenuForm::RefuseText(int row, const QString& characters, bool typed) {
  QString shown;
  for (char32_t c : characters.toUcs4())
    if (!shown.contains(QString::fromUcs4(&c, 1))) shown += QString::fromUcs4(&c, 1);
  QString key = QString::number(row) + QLatin1Char(':') + shown;
  if (key == LastRefusal) return;
  LastRefusal = key;
  QString message =
      typed ? QStringLiteral("\"%1\" 글자는 완성형 한글 코드(KS X 1001)에 없어서 쓸 수 없습니다.").arg(shown)
            : QStringLiteral(
                  "%1 째판 만든 사람의 이름에 완성형 한글 코드(KS X 1001)로 쓸 수 없는 글자 \"%2\"가 "
                  "있습니다.\n이 글자를 지울 때까지 고친 이름은 저장되지 않습니다.")
                  .arg(row)
                  .arg(shown);
  // Called while a key is being handled: the box waits for the event loop.
  QTimer::singleShot(0, this, [this, message] { Dialogs.Warning(this, message); });
}

void TMenuForm::FillMakerGrid() {
  FillingGrid = true;
  for (int row = 1; row <= StageCount; ++row)
    SetGridCell(1, row, QString::fromStdString(ws2jh::WansungToUtf8(MakerString(MapObject->Stages[row]))));
  FillingGrid = false;
  ForgetRefusal();
}

QString TMenuForm::GridCell(int column, int row) const {
  if (row == 0 && column == 1) return StageMakerGrid->horizontalHeaderItem(0)->text();
  if (row < 1 || row > StageCount) return {};
  if (column == 0) return StageMakerGrid->verticalHeaderItem(row - 1)->text();
  if (column == 1) return StageMakerGrid->item(row - 1, 0)->text();
  return {};
}

void TMenuForm::SetGridCell(int column, int row, const QString& text) {
  if (row == 0 && column == 1) StageMakerGrid->horizontalHeaderItem(0)->setText(text);
  if (row < 1 || row > StageCount) return;
  if (column == 0) StageMakerGrid->verticalHeaderItem(row - 1)->setText(text);
  if (column == 1) StageMakerGrid->item(row - 1, 0)->setText(text);
}
