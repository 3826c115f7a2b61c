/*
 * Keeps one process-wide list of seam events, appended in call order while recording is on and
 * turned into text when it is read. Switching recording off keeps the entries; clear is what drops
 * them.
 */
#include "platform/transcript.h"

namespace platform {

QString TranscriptEntry::line() const
{
    // The target is printed for Dde and Window; for the other channels it stays in the entry and
    // is left out of the line.
    switch (channel) {
    case SeamChannel::Automation: return QStringLiteral("automation: ") + text;
    case SeamChannel::Command: return QStringLiteral("command: ") + text;
    case SeamChannel::Dde: return QStringLiteral("dde ") + target + QStringLiteral(": ") + text;
    case SeamChannel::DdeLink: return QStringLiteral("dde link: ") + text;
    case SeamChannel::Window:
        return QStringLiteral("window ") + target + QStringLiteral(": ") + text;
    }
    return text;
}

Transcript& Transcript::instance()
{
    static Transcript transcript;
    return transcript;
}

void Transcript::record(SeamChannel channel, const QString& target, const QString& text)
{
    if (m_recording)
        m_entries.push_back({channel, target, text});
}

QStringList Transcript::lines() const
{
    QStringList result;
    for (const TranscriptEntry& entry : m_entries)
        result << entry.line();
    return result;
}

QStringList Transcript::texts(SeamChannel channel) const
{
    QStringList result;
    for (const TranscriptEntry& entry : m_entries) {
        // Gives the bare text without the channel prefix that lines() adds.
        if (entry.channel == channel)
            result << entry.text;
    }
    return result;
}

} // namespace platform
