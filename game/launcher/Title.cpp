// The title and credits window: Title.PCX through TImageSub, credit lines through Jamotype.
#include "game/launcher/Title.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "game/host/DataFiles.h"
#include "game/launcher/Faces.h"
#include "textlib/Jamotype.h"
#include "textlib/WS2JH.h"

namespace {

constexpr int ButtonWidth = 57;
constexpr int ButtonHeight = 25;
constexpr int CreditX = 90;
constexpr int CreditTop = 170;
constexpr int CreditSpacing = 20;
constexpr std::int32_t CreditColour = 0x00FFFFFF;

// The canvas the text library plots on during one paint; null between paints.
QImage* TitleCanvas = nullptr;

// The plot routine given to the text library: one pixel of the canvas, clipped to it.
void PlotOnTitleCanvas(std::int32_t x, std::int32_t y, std::int32_t colour) {
  if (!TitleCanvas || x < 0 || y < 0 || x >= TitleCanvas->width() || y >= TitleCanvas->height()) return;
  auto c = static_cast<std::uint32_t>(colour);
  TitleCanvas->setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

}  // namespace

std::vector<std::string> CreditLines() {
  // Each label is 9 bytes in Wansung, so every name starts 72 pixels into its line.
  return {ws2jh::Utf8ToWansung("기  획 : Team Vantrel (판짜기)"),
          ws2jh::Utf8ToWansung("그래픽 : Team Vantrel (붓놀림)"),
          ws2jh::Utf8ToWansung("음  악 : Team Vantrel (콩나물)")};
}

TTitleForm::TTitleForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      Button1(new QPushButton(QStringLiteral("닫 기"), this)),
      Report(DefaultImageReport()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString(38, QLatin1Char(' ')) + QStringLiteral("초 극상 궁극 변태 Tobrelle 타이틀"));
  setFixedSize(TitleClientWidth, TitleClientHeight);
  // The button's place is counted from the outer size, as the window was laid out.
  Button1->setGeometry(TitleOuterWidth - ButtonWidth - 15, TitleOuterHeight - ButtonHeight - 35, ButtonWidth,
                       ButtonHeight);
  Button1->setFont(KoreanFont(QStringLiteral("바탕"), 13));
  Button1->setDefault(true);
  Button1->setFocus();
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    move(area.center() - QPoint(TitleOuterWidth / 2, TitleOuterHeight / 2));
  }
}

void TTitleForm::Button1Click() { close(); }

void TTitleForm::BeepOnce() {
  if (Beeped) return;
  Beeped = true;
  if (Report.Beep) Report.Beep();
}

void TTitleForm::ReportOnce(const std::string& message) {
  if (Reported) return;
  Reported = true;
  // A box shown from inside a paint would paint over a half-drawn window; it waits for the
  // event loop, and closing it repaints the window without a second report.
  QTimer::singleShot(0, this, [this, message] {
    if (Report.Message) Report.Message(message);
  });
}

void TTitleForm::PaintTitle(QImage& canvas) {
  canvas.fill(Qt::black);
  {
    TImageSub picture(&canvas);
    picture.Report.Beep = [this] { BeepOnce(); };
    picture.Report.Message = [this](const std::string& message) { ReportOnce(message); };
    try {
      picture.LoadPcx(CurrentOrDataFile("Title.PCX"), 0, 0, false);
    } catch (const TPcxReadError& error) {
      BeepOnce();
      ReportOnce(error.what());
    }
    picture.Show();
  }
  TitleCanvas = &canvas;
  InitializeJt(PlotOnTitleCanvas);
  SetHangulUnit(1);
  auto lines = CreditLines();
  for (std::size_t k = 0; k < lines.size(); ++k)
    PrintHangul(CreditX, CreditTop + CreditSpacing * static_cast<int>(k), lines[k].c_str(), CreditColour, 0);
  FinalizeJt();
  TitleCanvas = nullptr;
}

void TTitleForm::paintEvent(QPaintEvent* event) {
  QImage canvas(size(), QImage::Format_RGB32);
  PaintTitle(canvas);
  QPainter painter(this);
  painter.drawImage(event->rect(), canvas, event->rect());
}
