#pragma once

class ConfigOptions;
struct GmlOptions;

// The model version and the label rotation set among the main window's options.
void TakeMainWindowGmlOptions(const ConfigOptions& window, GmlOptions& options);
