#pragma once

#include "platform/autovalue.h"

#include <QString>

// Element handles and element objects. A handle names one element: the entity's Handle in the
// AutoCAD family; in MicroStation V8 and later with automation the element ID as decimal text;
// in MicroStation V7, or without automation, the element's file position. These work on the
// caller's link and never raise.

// The element of the handle in the active model, or in the model of the reference value
// (decimal text, "0" or empty: the active model). The not-found marker (the integer 1) when
// there is no such element; with automation off nothing more.
void vkElementFromHandle(const platform::AutoValue& handle, platform::AutoValue& element);
void vkElementFromHandleInModel(const platform::AutoValue& handle, const QString& modelRef,
                                platform::AutoValue& element);

// The element's handle; empty when it cannot be read or without automation.
void vkHandleFromElement(const platform::AutoValue& element, QString& handle);

// MicroStation: the handle of the element at the file position of the model (0: the active
// model); the position itself as text on V7 or without automation.
void vkHandleFromFilePos(qint64 filePos, QString& handle, qint64 modelRef);
// MicroStation: the file position of the handle's element; 0 when there is none.
qint64 vkFilePosFromHandle(const QString& handle);
