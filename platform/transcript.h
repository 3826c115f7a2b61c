#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {

enum class SeamChannel {
    Automation, // late-bound calls, active-object look-ups and creations
    Command,    // key-ins and command lines as the CAD takes them, by whatever road
    Dde,        // texts sent over a DDE conversation
    DdeLink,    // DDE links asked for, answered or not
    Window,     // messages posted or sent to windows of other programs
};

struct TranscriptEntry
{
    SeamChannel channel = SeamChannel::Automation;
    QString target; // object type, DDE "service|topic" or window class
    QString text;   // "ModelSpace.AddLine([0.0, 0.0, 0.0], [1.0, 2.0, 0.0])", the command...

    // "automation: Document.SendCommand(...)", "dde Ustn|keyin: lv=1", "window MstnTop: ..."
    QString line() const;
};

// What crossed the seam, in order, while recording is on. Recording is off unless a test turns
// it on, so the program pays nothing for it.
class Transcript
{
public:
    static Transcript& instance();

    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }
    void clear() { m_entries.clear(); }

    void record(SeamChannel channel, const QString& target, const QString& text);
    // Called by the CAD for each key-in or command line it takes.
    void recordCommand(const QString& text) { record(SeamChannel::Command, QString(), text); }

    const std::vector<TranscriptEntry>& entries() const { return m_entries; }
    QStringList lines() const;
    QStringList texts(SeamChannel channel) const;

private:
    Transcript() = default;

    bool m_recording = false;
    std::vector<TranscriptEntry> m_entries;
};

} // namespace platform
