/*
 * Keeps the DDE servers registered in this process in one shared list and lets client
 * conversations look them up and send them macro texts. A conversation holds its handler only
 * weakly, so its link ends by itself once the registration is revoked. setLink must succeed before
 * executeMacro can send anything, and both pass what they do to the transcript.
 */
#include "platform/dde.h"

#include "platform/codepage.h"
#include "platform/transcript.h"

#include <algorithm>

namespace platform {

DdeServers& DdeServers::instance()
{
    static DdeServers servers;
    return servers;
}

Registration DdeServers::registerServer(const QString& service, const QString& topic,
                                        MacroHandler handler)
{
    const quint64 id = ++m_next;
    // The id lets a revoke take out just its own entry, even when the same service and topic are
    // registered twice.
    m_servers.push_back(
        {id, service, topic, std::make_shared<const MacroHandler>(std::move(handler))});
    return Registration([this, id] {
        std::erase_if(m_servers, [id](const Server& server) { return server.id == id; });
    });
}

std::weak_ptr<const DdeServers::MacroHandler> DdeServers::find(const QString& service,
                                                               const QString& topic) const
{
    const auto it = std::find_if(m_servers.begin(), m_servers.end(), [&](const Server& server) {
        return server.service.compare(service, Qt::CaseInsensitive) == 0 &&
               server.topic.compare(topic, Qt::CaseInsensitive) == 0;
    });
    if (it == m_servers.end())
        return {};
    return it->handler;
}

bool DdeClientConversation::setLink(const QString& service, const QString& topic)
{
    // Closing first means a failed link leaves service and topic empty.
    close();
    Transcript::instance().record(SeamChannel::DdeLink, service + QLatin1Char('|') + topic,
                                  service + QLatin1Char('|') + topic);
    m_server = DdeServers::instance().find(service, topic);
    if (!isLinked())
        return false;
    m_service = service;
    m_topic = topic;
    return true;
}

bool DdeClientConversation::executeMacro(const QString& text, bool wait)
{
    // The locked pointer keeps the handler alive through the call, even if its registration is
    // revoked meanwhile.
    const std::shared_ptr<const DdeServers::MacroHandler> server = m_server.lock();
    if (!server)
        return false;
    const QByteArray bytes = toCp1250(text);
    Transcript& transcript = Transcript::instance();
    // The transcript gets the text converted back from the bytes, so it shows what the server
    // received.
    if (transcript.isRecording())
        transcript.record(SeamChannel::Dde, m_service + QLatin1Char('|') + m_topic,
                          fromCp1250(bytes));
    try {
        return (*server)(bytes, wait);
    } catch (const std::exception&) {
        return false; // a server that fails has not taken the text
    }
}

void DdeClientConversation::close()
{
    m_server.reset();
    m_service.clear();
    m_topic.clear();
}

} // namespace platform
