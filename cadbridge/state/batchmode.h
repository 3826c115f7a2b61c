#pragma once

// Callers wrap a run of drawing calls in vkSetBatchMode(true) ... vkSetBatchMode(false). Switching
// it on forgets the cached active symbology, so that the first setter of the batch sends its
// command; ending it on MicroStation V8 over COM redraws the views. vkDone, or vkFailed when the
// CAD refused the end of the batch (batch mode is off then too).
int vkSetBatchMode(bool active);
