#pragma once

// MicroStation V8 over automation: lets the user's data points and resets through to the
// placement command that runs, until a new element appears or the user resets; then the
// default command starts. True when the newest element is another than before. False on other
// kinds, without automation and when the CAD stops answering. Works on the caller's link.
bool vkWaitForPlacedElement();
