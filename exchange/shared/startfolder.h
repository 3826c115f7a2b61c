#pragma once

#include <QString>

// Where the exchange's file dialogs start: the folder of the drawing open in the CAD, or the
// user's documents while the drawing has none (not saved yet) or no CAD answers.
QString ExchangeStartFolder();
