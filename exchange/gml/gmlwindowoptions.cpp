/*
 * Copies two main window settings into the options, turning the rotation flag into 90 or 0
 * degrees.
 */
#include "exchange/gml/gmlwindowoptions.h"

#include "exchange/shared/exchangehost.h"
#include "exchange/shared/gmloptions.h"

void TakeMainWindowGmlOptions(const ExchangeWindowOptions& window, GmlOptions& options)
{
    options.BtVersion = window.btVersion;
    options.TextRotZero = window.textRotation90 ? 90.0 : 0.0;
}
