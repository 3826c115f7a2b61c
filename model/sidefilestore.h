#pragma once

#include "cadbridge/xdata/attributesidefile.h"

#include <QString>

#include <memory>

// The bridge's attribute side file kept in the program's record store (synbigtable.h). A damaged
// file opens as a store that reads nothing and refuses every change, so that the file stays as
// it was; the reason is written to the debug log.
std::unique_ptr<AttributeSideFile> OpenSideFileStore(const QString& fileName);

// Puts OpenSideFileStore into the bridge (vkSetAttributeSideFileOpener); once per run, after the
// bridge's units.
void InstallSideFileStore();
