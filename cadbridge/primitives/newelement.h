#pragma once

#include <QString>

// Whether a draw sent as text made an element: the newest element is noted before and compared
// afterwards, so that a draw the CAD refused never names an element that was there before.
class NewElementWatch
{
public:
    NewElementWatch();

    // The newest element when it is not the one noted; empty when nothing new came, or when the
    // CAD cannot name elements (no automation).
    QString created() const;
    // The CAD names its elements: an empty created() means that nothing was drawn.
    bool tells() const { return m_tells; }

private:
    QString m_before;
    bool m_tells;
};
