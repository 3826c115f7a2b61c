/*
 * Holds the shared symbology record and text mask flag, and resets both.
 */
#include "cadbridge/symbology/symbologycache.h"

SymbologyCache vkSymbologyCache;
bool vkTextMask = false;

void vkResetSymbologyCache()
{
    vkSymbologyCache = SymbologyCache();
    vkTextMask = false;
}
