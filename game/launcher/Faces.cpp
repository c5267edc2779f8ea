// Korean faces for the launcher's windows.
#include "game/launcher/Faces.h"

#include <QStringList>

QFont KoreanFont(const QString& layoutFace, int pixelHeight) {
  QFont font;
  if (layoutFace == QStringLiteral("돋움"))
    font.setFamilies({"NanumGothic", "Noto Sans CJK KR", "UnDotum", "Baekmuk Dotum", "sans-serif"});
  else
    font.setFamilies({"NanumMyeongjo", "Noto Serif CJK KR", "UnBatang", "Baekmuk Batang", "serif"});
  font.setPixelSize(pixelHeight);
  return font;
}
