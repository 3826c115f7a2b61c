/*
 * Wraps the optional callbacks of the tool context, testing each before the call because calling
 * an empty std::function throws. The scope object keeps a reference, so the context must outlive
 * it.
 */
#include "tools/shared/toolcontext.h"

#include "common/numbers.h"

QString ToolContext::FormatNumber(int decimals, double value) const
{
    return ::FormatNumber(decimals, value, decimalSeparatorDot && decimalSeparatorDot());
}

ToolCadInteraction::ToolCadInteraction(const ToolContext& context)
    : m_context(context)
{
    if (m_context.beginCadInteraction)
        m_context.beginCadInteraction();
}

ToolCadInteraction::~ToolCadInteraction()
{
    if (m_context.endCadInteraction)
        m_context.endCadInteraction();
}
