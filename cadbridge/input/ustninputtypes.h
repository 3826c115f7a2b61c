#pragma once

// Input types of MicroStation's input queue, as its automation reports them.
inline constexpr int kDataPointInput = 3;
inline constexpr int kResetInput = 2;
inline constexpr int kCommandInput = 1;
