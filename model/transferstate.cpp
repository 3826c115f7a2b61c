#include "model/transferstate.h"

int DxfHandleCounter = 100;
double SymbolScale = 1.0;

QString NextDxfHandle()
{
    return QString::number(DxfHandleCounter++, 16).toUpper();
}
