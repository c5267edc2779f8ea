// Virtual-key numbers the game reads, and the two tests made on a key state.
#pragma once

#include <cstdint>

namespace vk {
constexpr int LButton = 0x01;
constexpr int RButton = 0x02;
constexpr int Back = 0x08;  // Backspace
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Digit0 = 0x30;  // '0'; '1'..'9' follow
constexpr int H = 0x48;
constexpr int Y = 0x59;
constexpr int Z = 0x5A;
constexpr int Add = 0x6B;       // numeric keypad +
constexpr int Subtract = 0x6D;  // numeric keypad -
constexpr int F5 = 0x74;
constexpr int F11 = 0x7A;
constexpr int F12 = 0x7B;
constexpr int Last = 145;  // highest key discarded at game start
}  // namespace vk

// A key state is held when its high byte is set.
inline bool KeyHeld(std::int16_t state) { return (state & 0xFF00) != 0; }
// A key state is pressed (since the previous query) when its low byte is set.
inline bool KeyPressed(std::int16_t state) { return (state & 0x00FF) != 0; }
// What a key that acts while held is read by: held now, or pressed since the previous query, so
// that a press shorter than a frame (down and up again between two queries) still counts once.
inline bool KeyHeldOrPressed(std::int16_t state) { return KeyHeld(state) || KeyPressed(state); }
