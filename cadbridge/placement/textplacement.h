#pragma once

#include <QString>

// The user places a text in the CAD with clicks, in the active text settings: the given text,
// or one the user types when the text is empty or holds "$?" (removed; the rest is offered
// as the default). With `multi` one text after another until the user stops.
//
// MicroStation starts its own text placement (key-ins, a BASIC macro or automation). The
// AutoCAD family starts its TEXT command or, with vkSmartText, the bridge's text tool: the text
// goes into a temporary block, which the user inserts and which is exploded so that the text
// stays. With the lock the placed text is caught (vkPlacedHandle, the pending attributes).
// Texts that would end or change the key-in or command they go into are refused: nothing is
// placed then.
//
// Results: AutoCAD family 1 when the text tool placed a text, else 0; MicroStation 0; -100
// for kinds other than 1, 2, 11, 12 and 21.
int vkPlaceTextInteractive(const QString& text, int mode, bool multi);

// TextMode values.
namespace TextMode {
inline constexpr int Plain = 0;  // origin by one click, angle 0
inline constexpr int Rotate = 1; // the user gives the rotation afterwards
inline constexpr int Below = 3;  // MicroStation: below an element
inline constexpr int Above = 4;  // MicroStation: above an element
inline constexpr int On = 5;     // MicroStation: on an element; AutoCAD text tool: with a mask
} // namespace TextMode

// MicroStation: the text becomes the default of the dialog text placement's editor. The
// key-in's or macro's result; 0 when the text cannot stand in the key-in; -100 other kinds.
int vkFillTextEditor(const QString& text);
