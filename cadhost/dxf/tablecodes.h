#pragma once

#include "cadhost/drawing/groupvalue.h"

#include <QString>
#include <QStringList>

namespace cadhost {

class Drawing;

// A table record as a group list, the form LISP's table look-ups give: (0 . "LAYER")
// (2 . name) (70 . flags) and the record's own groups. Tables: "LAYER", "LTYPE", "STYLE",
// "BLOCK", "APPID" (any case). Empty when the table or the record is not there.
GroupList tableRecordToGroups(const Drawing& drawing, const QString& table, const QString& name);
// The record names of a table in order ("BLOCK" leaves out model and paper space).
QStringList tableRecordNames(const Drawing& drawing, const QString& table);

} // namespace cadhost
