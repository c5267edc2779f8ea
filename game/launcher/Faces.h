// The installed faces that stand for the Korean fonts the windows were laid out with.
#pragma once

#include <QFont>
#include <QString>

// A font of the given pixel height for the face a window was laid out with: "바탕" (a serif
// face) becomes NanumMyeongjo, "돋움" (a sans face) NanumGothic; others of their kind follow as
// fall-backs.
QFont KoreanFont(const QString& layoutFace, int pixelHeight);
