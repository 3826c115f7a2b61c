#pragma once

#include "model/cadmodel.h"

#include <QString>

#include <memory>

class DumpLines;

// The MicroStation element dump: for each element a block from "StartElement" and its nesting
// level to "EndElement" and the level, with key lines each followed by their value lines, and
// the blocks of the element's components nested in it. The first keys are always "Type",
// "TypeName" and "Props".
//
// Read into a new model; null when the file does not exist, yields no entity, or a nesting level,
// type, properties or colour value is not an integer (then `error` says which line).
std::unique_ptr<CmEntities> ReadUstnDump(const QString& fileName, QString* error = nullptr);
std::unique_ptr<CmEntities> ReadUstnDumpLines(DumpLines& lines, QString* error = nullptr);
