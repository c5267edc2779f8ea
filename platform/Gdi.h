// Device contexts, colours and pixel access: the small part of a GDI-like drawing layer the game uses.
#pragma once

#include <cstdint>

namespace platform {

/// A colour value 0x00BBGGRR: red in bits 0-7, green in 8-15, blue in 16-23.
using COLORREF = std::uint32_t;

/// The "no colour" value: returned by pixel operations that could not be carried out.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

/// Builds a colour from its three components.
constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
/// The red, green and blue components of a colour.
constexpr std::uint8_t GetRValue(COLORREF colour) { return std::uint8_t(colour); }
constexpr std::uint8_t GetGValue(COLORREF colour) { return std::uint8_t(colour >> 8); }
constexpr std::uint8_t GetBValue(COLORREF colour) { return std::uint8_t(colour >> 16); }

/// Anything a device context can draw on: a window's client area, a surface, a bitmap.
/// Coordinates handed to ReadColour and WriteColour are always inside Width() x Height().
class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// The colour of the pixel as stored (after the target's own colour reduction).
    virtual COLORREF ReadColour(int x, int y) const = 0;
    /// Stores the colour as near as the target's format allows; returns the colour actually stored.
    virtual COLORREF WriteColour(int x, int y, COLORREF colour) = 0;
};

/// A device context: a drawing handle on one target. Window and surface contexts are bound to
/// their target for life; a memory context draws on whatever bitmap is selected into it.
class DeviceContext {
public:
    explicit DeviceContext(DrawTarget* target = nullptr) : target_(target) {}
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    virtual ~DeviceContext() = default;

    /// The current target, or null when there is nothing to draw on.
    DrawTarget* Target() const { return target_; }

protected:
    void SetTarget(DrawTarget* target) { target_ = target; }

private:
    DrawTarget* target_;
};
using HDC = DeviceContext*;

/// Writes one pixel; returns the colour actually written (the nearest the target can hold),
/// CLR_INVALID for a null or target-less context or a point outside the target.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

/// Reads one pixel; CLR_INVALID for a null or target-less context or a point outside the target.
COLORREF GetPixel(HDC dc, int x, int y);

} // namespace platform
