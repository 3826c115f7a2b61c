#pragma once

#include <QString>

// The bridge's support files (its VBA projects, loaders and the abort program) are searched in
// the program's folder + "Vekto", the program's folder, its parent + "Vekto" and the common
// program files + "Ovra Shared/Vekto", in that order. Full path of the first that exists, empty
// when none does.
QString vkFindSupportFile(const QString& fileName);
