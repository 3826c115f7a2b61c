#pragma once

struct ExchangeWindowOptions;
struct GmlOptions;

// The model version and the label rotation set among the main window's options.
void TakeMainWindowGmlOptions(const ExchangeWindowOptions& window, GmlOptions& options);
