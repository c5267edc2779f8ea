// TTitleForm: the title and credits window, the title picture with three credit lines over it.
#pragma once

#include <QDialog>
#include <QImage>
#include <string>
#include <vector>

#include "game/launcher/ImageSub.h"

class QPushButton;

// The window is laid out for a 646 x 505 outer size: a single 3-pixel border and a 19-pixel
// caption leave the 640 x 480 client area the picture fills.
constexpr int TitleOuterWidth = 646;
constexpr int TitleOuterHeight = 505;
constexpr int TitleClientWidth = 640;
constexpr int TitleClientHeight = 480;

// The three credit lines in Wansung, in the order they are drawn (planning, graphics, music).
std::vector<std::string> CreditLines();

class TTitleForm : public QDialog {
 public:
  // Builds the window (FormCreate): fixed size, centred, on top, no border icons, the close
  // button; it frees itself when closed.
  explicit TTitleForm(QWidget* parent = nullptr);

  // Closes the window.
  void Button1Click();
  // The paint sequence: reads Title.PCX from the current directory (or else the data folder,
  // CurrentOrDataFile) anew, shows it at the top left of canvas and prints the credit lines over
  // it with the text library.
  void PaintTitle(QImage& canvas);

  QPushButton* Button1;
  // Where a missing or broken title picture is reported: the beep and the message each at most
  // once per opening, the message after the paint that found it.
  TImageReport Report;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void BeepOnce();
  void ReportOnce(const std::string& message);
  bool Beeped = false;
  bool Reported = false;
};
