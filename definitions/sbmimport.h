#pragma once

#include "common/ovgridmodel.h"

class DefinitionTable;

// One setting taken out of a ";"-separated key-in ("lv=12;co=3;place smartline"): the value
// of "key=" or "key " (key compared in lower case) up to the next ";", and the key-in without
// that setting. False, with the rest the whole text, when the key-in has no such setting.
bool ExtractKeyinSetting(const QString& text, const QString& key, QString& value, QString& rest);

// Appends the items of a menu file of key-in commands to the table: sub-menus become groups
// under the menu that names them, items become elements whose key-in settings (level,
// cell, colour, weight, style, text size, font, placement) fill their columns.
GridFileStatus ImportSbmMenu(DefinitionTable& table, const QString& fileName);
