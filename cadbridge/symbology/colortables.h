#pragma once

#include "common/textvalues.h"

#include <QList>

// Colours cross the bridge's interface in MicroStation terms (0 to 255, -1 by level, -2 by cell)
// and are translated for the AutoCAD family (1 to 255, 256 by layer, 0 by block).

// The two palettes of 256 colours each (red in the low byte): the AutoCAD colour index palette
// and MicroStation's default colour table.
const QList<WinColor>& vkAcadPalette();
const QList<WinColor>& vkUstnPalette();

// MicroStation colour to AutoCAD colour index. Every colour maps like its remainder modulo 16;
// 15 becomes the AutoCAD colour nearest to MicroStation's 15. Other negative colours are taken as
// by level.
int vkAcadColorFromUstnColor(int color);
// AutoCAD colour index to MicroStation colour: a fixed table, else the MicroStation colour
// nearest to the AutoCAD one; above 256 gives 0. Other negative indexes are taken as by layer.
int vkUstnColorFromAcadColor(int color);
