#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <optional>

// The MicroStation CONNECT locate through the object model: the user's data point (or reset)
// from the input queue, handed back to the selection command, which selects the element under
// it; the element is taken out of the selection again. Sets vkLastPickPoint when a point came.
// Nothing when the user reset or nothing lies under the point; automation errors end it quietly.
struct UstnLocated
{
    platform::AutoValue element;
    QString handle;
    QString model; // the reference's model reference value, empty for the active model
};
std::optional<UstnLocated> vkUstnLocate(const QString& prompt);

// One step of that locate, its texts shown by the caller: the user's data point or reset;
// a data point is handed to the selection command and what it selected there is taken out of
// the selection again. Raises AutomationError.
struct UstnLocateInput
{
    bool dataPoint = false;
    std::optional<UstnLocated> located; // nothing under the point, or no point
};
UstnLocateInput vkUstnLocateOnce();

// The model line of a BASIC answer: the element's file number, "0" (the active model) empty.
QString vkUstnModelOfFileNumber(const QString& line);
