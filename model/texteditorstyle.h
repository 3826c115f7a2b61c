#pragma once

// MicroStation V8's text editor style, set in its user preferences: the single-line dialog
// editor (true) or the multi-line word processor. Only MicroStation V8 and XM have the
// preference (-100 elsewhere, CONNECT too, which runs no BASIC); otherwise what the macro run
// gave (2 when it finished).
int SetTextEditorStyle(bool dialogStyle);
