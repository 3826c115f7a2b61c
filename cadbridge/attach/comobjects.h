#pragma once

#include "platform/autovalue.h"

#include <QString>

// The CAD's application object: created under the crash marker, looked up among the running
// objects, or found through the ProgIDs of the connected kind.

// Under the current user: one value per ProgID, "0" while its object is being created, "1"
// after the creation returned, "2" once the user chose the compatible mode (no more creation).
inline const QString kCrashMarkerKey = QStringLiteral("SOFTWARE\\Ovra\\Vekto\\coLog");

// Creates the object (kept in vkAppIntf too). In Auto mode a creation that never returned last
// time asks the user whether to try again; the compatible mode refuses the creation. Raises
// AutomationError when no object is created.
platform::AutoValue vkCreateComObject(const QString& progId);

// The running object of the ProgID (kept in vkAppIntf too), or the application handed over by
// the bridge server. Raises AutomationError when none runs.
platform::AutoValue vkGetCadApplication(const QString& progId);

// The running application of the current kind: the given ProgID or, when empty, the kind's
// ProgIDs in order. A MicroStation without an open design file counts as not running. Which
// ProgID answered refines the program name (and may move ZwCAD+ to kind 12). Empty when none.
platform::AutoValue vkFindCadApplication(const QString& progId = QString());
