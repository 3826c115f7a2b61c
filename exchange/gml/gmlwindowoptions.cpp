#include "exchange/gml/gmlwindowoptions.h"

#include "exchange/shared/gmloptions.h"
#include "mainwindow/configoptions.h"

#include <QCheckBox>

void TakeMainWindowGmlOptions(const ConfigOptions& window, GmlOptions& options)
{
    options.BtVersion = window.CheckBoxBTver1->isChecked() ? 1 : 2;
    options.TextRotZero = window.CheckBoxRot90->isChecked() ? 90.0 : 0.0;
}
