#pragma once

#include <QString>

namespace cadhost::lisp {

// Whether a file lies in one of the folders of a TRUSTEDPATHS value: ";"-separated folders,
// "\" or "/" alike, any case, a folder ending in "\..." taking its subfolders as well.
bool isInTrustedPaths(const QString& file, const QString& trustedPaths);

} // namespace cadhost::lisp
