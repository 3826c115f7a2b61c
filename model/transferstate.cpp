/*
 * Holds the writers' shared counter and scale; handles are drawn from the counter, so 255 gives
 * "FF" and moves it to 256.
 */
#include "model/transferstate.h"

#include <charconv>

int DxfHandleCounter = 100;
double SymbolScale = 1.0;

QString NextDxfHandle()
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, DxfHandleCounter++, 16).ptr;
    for (char* c = digits; c != end; ++c)
        if (*c >= 'a')
            *c = char(*c - 'a' + 'A');
    return QString::fromLatin1(digits, end - digits);
}
