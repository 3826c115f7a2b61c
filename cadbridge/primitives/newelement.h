#pragma once

#include <QString>

#include <optional>

// Whether a draw sent as text made an element: the drawing's newest element is noted before and
// compared afterwards, so that a draw the CAD refused is never taken for one done and never
// names an element that was there before. With automation the CAD names its newest element;
// without it the AutoCAD family is asked through AutoLISP and MicroStation through a macro
// for the end of its design file.
class NewElementWatch
{
public:
    NewElementWatch();

    struct Outcome
    {
        bool made = true; // false only when the CAD said that nothing new came
        QString handle;   // the new element, with automation
    };
    Outcome outcome() const;

private:
    std::optional<QString> m_before; // nothing when the CAD could not be asked
};
