#pragma once

#include <QString>

// The two halves of vkPlaceTextInteractive, after its common start: `text` without "$?",
// `askText` when the user types or edits it.
int placeUstnText(const QString& text, bool askText, int mode, bool multi);
int placeAcadText(const QString& text, bool askText, int mode, bool multi);
