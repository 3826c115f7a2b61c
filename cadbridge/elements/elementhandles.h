#pragma once

#include "platform/autovalue.h"

#include <QString>

// Drawing elements are named by handle: the entity's handle in the AutoCAD family, the element
// ID as decimal text in MicroStation V8 and later over automation, the file position as decimal
// text in MicroStation V7 (or without automation). These turn handles, file positions and
// element objects into each other. They work on the caller's link, except
// vkGetNewestElementHandle, which opens it when needed.

// The element object of a handle, in the active model or in the attached model whose model
// reference value (decimal text, 64-bit; empty or 0 the active model) is given. MicroStation V8
// and the AutoCAD family with automation. An element that cannot be had comes back as the
// not-found marker (the integer 1), on which every later call fails.
platform::AutoValue vkElementFromHandle(const platform::AutoValue& handle);
platform::AutoValue vkElementFromHandleInModel(const platform::AutoValue& handle,
                                               const QString& modelRef);

// The handle of an element object; empty when it cannot be read or without automation.
QString vkHandleFromElement(const platform::AutoValue& element);

// MicroStation: the handle of the element at a file position of the model (0 the active one),
// empty when there is none; V7 and links without automation name elements by the position
// itself, as text.
QString vkHandleFromFilePos(qint64 filePos, qint64 modelRef);
// The file position of the element a handle names in the active model (0 when it cannot be
// had); V7 and links without automation: the handle as a number (0 when it is none).
qint64 vkFilePosFromHandle(const QString& handle);

// The handle of the newest element of the active model or of model space; empty when there is
// none, without automation and for other kinds.
QString vkGetNewestElementHandle();
