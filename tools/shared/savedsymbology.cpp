/*
 * Reads the active settings on construction and puts them back on destruction, so the object must
 * exist before a tool changes any of them.
 */
#include "tools/shared/savedsymbology.h"

#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/textsettings.h"

SavedTextSymbology::SavedTextSymbology()
{
    m_read = vkGetActiveSymbology(m_saved) == 1;
}

SavedTextSymbology::~SavedTextSymbology()
{
    if (!m_read)
        return;
    // "*" takes a MicroStation level number as a number, a name as it is.
    if (!m_saved.Level.isEmpty())
        vkSetActiveLevel(u'*' + m_saved.Level);
    vkSetActiveColorUstn(m_saved.Color);
    // A height of 0 or less leaves the text size alone; a missing width takes the height, so 2.5
    // and 0 give 2.5 by 2.5.
    if (m_saved.TextHeight > 0)
        vkSetTextSize(m_saved.TextHeight, m_saved.TextWidth > 0 ? m_saved.TextWidth : m_saved.TextHeight, -1);
    vkSetTextJustification(m_saved.Justification);
}
