#pragma once

#include <QString>

// The handle of the newest element of the drawing (the last of model space, the last valid
// element of MicroStation's active model) over automation; empty when there is none, it cannot
// be read, or without automation.
QString vkGetNewestElementHandle();
