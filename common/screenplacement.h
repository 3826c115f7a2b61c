#pragma once

class QWidget;

// Places a top-level window in the middle of the screen it is on (the primary one before it is
// shown).
void CentreOnScreen(QWidget* window);
