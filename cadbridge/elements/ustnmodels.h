#pragma once

#include "platform/autovalue.h"

#include <QString>

// A MicroStation model by its model reference value: 0 the active model, else the attached
// model of that value (late-bound MdlGetModelReferenceFromModelRefP of the application). Raise
// AutomationError when the model cannot be had or the text is no 64-bit number (empty is 0).
platform::AutoValue vkUstnModel(qint64 modelRef);
platform::AutoValue vkUstnModel(const QString& modelRef);
