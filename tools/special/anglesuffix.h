#pragma once

#include <QString>

// A symbol id of the special drawing commands may end in "@<degrees>": the extra turn of its
// symbols. The suffix is cut off and its angle given; 0 and the id left whole when there is
// none, when "@" stands first (then it is part of a name) or when the degrees are no number
// with a "." point.
double SplitAngleSuffix(QString& id);
