// Pixel access through device contexts.
#include "platform/Gdi.h"

namespace platform {

namespace {

DrawTarget* TargetAt(HDC dc, int x, int y) {
    if (dc == nullptr) return nullptr;
    DrawTarget* target = dc->Target();
    if (target == nullptr) return nullptr;
    if (x < 0 || y < 0 || x >= target->Width() || y >= target->Height()) return nullptr;
    return target;
}

} // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DrawTarget* target = TargetAt(dc, x, y);
    return target ? target->WriteColour(x, y, colour) : CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DrawTarget* target = TargetAt(dc, x, y);
    return target ? target->ReadColour(x, y) : CLR_INVALID;
}

} // namespace platform
