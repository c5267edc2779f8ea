// Korean faces for the launcher's windows.
#include "game/launcher/Faces.h"

#include <QStringList>

QFont KoreanFont(const QString& designFace, int pixelHeight) {
  QFont font;
  if (designFace == QStringLiteral("돋움"))
    font.setFamilies({"NanumGothic", "Noto Sans CJK KR", "UnDotum", "Baekmuk Dotum", "sans-serif"});
  else
    font.setFamilies({"NanumMyeongjo", "Noto Serif CJK KR", "UnBatang", "Baekmuk Batang", "serif"});
  font.setPixelSize(pixelHeight);
  return font;
}
