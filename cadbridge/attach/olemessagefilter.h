#pragma once

// The bridge's message filter for the program's thread: automation calls that a busy CAD
// rejects as "retry later" are made again every 99 ms (within the seam's time limit); other
// rejections fail the call at once.
void RegisterOleMessageFilter();
void RevokeOleMessageFilter();
