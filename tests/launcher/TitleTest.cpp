// The title window: its frame, the picture and credit lines it paints, the missing-picture report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "game/launcher/Title.h"
#include "tests/common/Waiting.h"
#include "textlib/WS2JH.h"

namespace {

struct TReports {
  int Beeps = 0;
  std::vector<std::string> Messages;
  void Attach(TTitleForm& form) {
    form.Report.Beep = [this] { ++Beeps; };
    form.Report.Message = [this](const std::string& m) { Messages.push_back(m); };
  }
};

// A pixel of the credit text: a grey of at least `minimum` (the rows shade from white down).
bool AnyTextPixel(const QImage& image, QRect area, int minimum = 180) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      QRgb p = image.pixel(x, y);
      if (qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= minimum) return true;
    }
  return false;
}

TEST(TitleForm, IsAFixedWindowWithItsCaptionAndCloseButton) {
  TTitleForm form;
  EXPECT_EQ(form.windowTitle(), QString(38, ' ') + "초 극상 궁극 변태 Tobrelle 타이틀");
  EXPECT_EQ(form.size(), QSize(640, 480));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.Button1->text(), "닫 기");
  EXPECT_EQ(form.Button1->geometry(), QRect(574, 445, 57, 25));
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(form.testAttribute(Qt::WA_DeleteOnClose));
}

TEST(TitleForm, CreditLinesNameTheTeamAfterNineByteLabels) {
  auto lines = CreditLines();
  ASSERT_EQ(lines.size(), 3u);
  const char* labels[] = {"기  획 : ", "그래픽 : ", "음  악 : "};
  for (std::size_t k = 0; k < 3; ++k) {
    std::string label = ws2jh::Utf8ToWansung(labels[k]);
    EXPECT_EQ(label.size(), 9u);
    EXPECT_EQ(lines[k].substr(0, 9), label);
    EXPECT_NE(lines[k].find("Team Vantrel ("), std::string::npos);
    EXPECT_EQ(lines[k].back(), ')');
    EXPECT_EQ(lines[k].find('?'), std::string::npos) << "every character is Wansung";
    EXPECT_LE(90 + 8 * static_cast<int>(lines[k].size()), 640);
  }
}

TEST(TitleForm, PaintsThePictureAndTheCreditsOverIt) {
  TScratchDir dir;
  std::filesystem::copy_file(std::string(DATA_DIR) + "/Title.PCX", dir.File("Title.PCX"));
  TTitleForm form;
  TReports reports;
  reports.Attach(form);
  QImage canvas(640, 480, QImage::Format_RGB32);
  form.PaintTitle(canvas);
  EXPECT_EQ(reports.Beeps, 0);
  TImageSub picture(nullptr);
  picture.LoadPcx(dir.File("Title.PCX"), 0, 0, false);
  auto shown = [&](int x, int y) {
    const auto& e = picture.PicturePalette[picture.At(x, y)];
    return qRgb(e[0] * 4, e[1] * 4, e[2] * 4);
  };
  EXPECT_EQ(canvas.pixel(5, 5), shown(5, 5));
  EXPECT_EQ(canvas.pixel(600, 300), shown(600, 300));
  // Each line's upper rows are near white; nothing is printed left of x = 90 or below the lines.
  for (int k = 0; k < 3; ++k) {
    int top = 170 + 20 * k;
    EXPECT_TRUE(AnyTextPixel(canvas, QRect(90, top, 250, 5))) << "line " << k;
    EXPECT_FALSE(AnyTextPixel(canvas, QRect(60, top, 30, 16), 60)) << "line " << k;
  }
  EXPECT_FALSE(AnyTextPixel(canvas, QRect(90, 226, 250, 4), 60));
}

TEST(TitleForm, MissingPictureIsReportedOncePerOpeningAndTheCreditsStillShow) {
  TScratchDir dir;
  TTitleForm form;
  TReports reports;
  reports.Attach(form);
  QImage canvas(640, 480, QImage::Format_RGB32);
  for (int paint = 0; paint < 3; ++paint) form.PaintTitle(canvas);
  EXPECT_TRUE(reports.Messages.empty()) << "the box waits until the paint is over";
  QTest::qWait(20);
  EXPECT_EQ(reports.Beeps, 1);
  ASSERT_EQ(reports.Messages.size(), 1u);
  EXPECT_EQ(reports.Messages[0], "PCX 파일을 찾을 수 없습니다.\r( Title.PCX )");
  EXPECT_EQ(canvas.pixel(5, 5), qRgb(0, 0, 0)) << "a black picture area";
  EXPECT_TRUE(AnyTextPixel(canvas, QRect(90, 170, 250, 5)));

  TTitleForm next;  // a new opening reports again
  TReports again;
  again.Attach(next);
  next.PaintTitle(canvas);
  QTest::qWait(20);
  EXPECT_EQ(again.Messages.size(), 1u);
}

TEST(TitleForm, BrokenPictureIsReportedNotThrown) {
  TScratchDir dir;
  WriteBytes(dir.File("Title.PCX"), std::vector<std::uint8_t>(100, 10));
  TTitleForm form;
  TReports reports;
  reports.Attach(form);
  QImage canvas(640, 480, QImage::Format_RGB32);
  EXPECT_NO_THROW(form.PaintTitle(canvas));
  QTest::qWait(20);
  ASSERT_EQ(reports.Messages.size(), 1u);
  EXPECT_NE(reports.Messages[0].find("Title.PCX"), std::string::npos);
}

// A picture past the loader's size limit is there: the report says it is too large, not missing.
TEST(TitleForm, APicturePastTheSizeLimitIsReportedAsTooLarge) {
  TScratchDir dir;
  std::ofstream(dir.File("Title.PCX")).close();
  std::filesystem::resize_file(dir.File("Title.PCX"), (64u << 20) + 1);  // sparse
  TTitleForm form;
  TReports reports;
  reports.Attach(form);
  QImage canvas(640, 480, QImage::Format_RGB32);
  form.PaintTitle(canvas);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.Messages.empty(); }, testwait::DeadlineMs));
  EXPECT_EQ(reports.Beeps, 1);
  ASSERT_EQ(reports.Messages.size(), 1u);
  EXPECT_EQ(reports.Messages[0], "PCX 파일이 너무 큽니다: 67108865 바이트 (최대 67108864 바이트).\r( Title.PCX )");
  EXPECT_TRUE(AnyTextPixel(canvas, QRect(90, 170, 250, 5))) << "the credits still show";
}

TEST(TitleForm, PaintEventPaintsTheWholeSequenceAndTheButtonCloses) {
  TScratchDir dir;
  std::filesystem::copy_file(std::string(DATA_DIR) + "/Title.PCX", dir.File("Title.PCX"));
  QPointer<TTitleForm> form = new TTitleForm;
  TReports reports;
  reports.Attach(*form);
  form->show();
  QImage grabbed = form->grab().toImage();
  EXPECT_TRUE(AnyTextPixel(grabbed, QRect(90, 170, 250, 5)));
  EXPECT_EQ(reports.Beeps, 0);
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
