#pragma once
// The platform's key codes, shift states and mouse buttons for Qt events: key codes as the
// forms' KeyDown and KeyUp carry them (Enter 13, Escape 27, Delete 46, F2 113, letters by their
// capital, digits by their character), the shift state 1 Shift, 2 Ctrl, 4 Alt, the mouse buttons
// 1 left, 2 right, 4 middle, and the character code of a key press (KeyAscii; 0 for none).
#include <QKeyEvent>

#include <cstdint>

namespace platform::forms {

namespace keys {
inline constexpr int16_t Back = 8;
inline constexpr int16_t Tab = 9;
inline constexpr int16_t Return = 13;
inline constexpr int16_t Shift = 16;
inline constexpr int16_t Control = 17;
inline constexpr int16_t Menu = 18;
inline constexpr int16_t Escape = 27;
inline constexpr int16_t Space = 32;
inline constexpr int16_t PageUp = 33;
inline constexpr int16_t PageDown = 34;
inline constexpr int16_t End = 35;
inline constexpr int16_t Home = 36;
inline constexpr int16_t Left = 37;
inline constexpr int16_t Up = 38;
inline constexpr int16_t Right = 39;
inline constexpr int16_t Down = 40;
inline constexpr int16_t Insert = 45;
inline constexpr int16_t Delete = 46;
inline constexpr int16_t F1 = 112;
inline constexpr int16_t F2 = 113;
}  // namespace keys

int16_t keyCodeOf(const QKeyEvent& event);  // 0 for a key without a code
int16_t shiftStateOf(Qt::KeyboardModifiers modifiers);
int16_t mouseButtonOf(Qt::MouseButton button);
int16_t mouseButtonsOf(Qt::MouseButtons buttons);
int16_t keyAsciiOf(const QKeyEvent& event);  // 0 when the key types no character

}  // namespace platform::forms
