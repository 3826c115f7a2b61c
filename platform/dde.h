#pragma once

#include "platform/registration.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// The DDE servers of the desktop, by service and topic (any case). A CAD registers the pairs it
// answers; the handler takes each macro text as the CAD gets it, 8-bit in code page 1250, and
// says whether it took it.
class DdeServers
{
public:
    using MacroHandler = std::function<bool(const QByteArray& text, bool wait)>;

    static DdeServers& instance();

    [[nodiscard]] Registration registerServer(const QString& service, const QString& topic,
                                              MacroHandler handler);

    // The handler that answers, empty when none. Conversations hold it weakly: a server that
    // goes away ends their link.
    std::weak_ptr<const MacroHandler> find(const QString& service, const QString& topic) const;

private:
    DdeServers() = default;

    struct Server
    {
        quint64 id;
        QString service;
        QString topic;
        std::shared_ptr<const MacroHandler> handler;
    };

    quint64 m_next = 0;
    std::vector<Server> m_servers;
};

// A client's conversation with one DDE server.
class DdeClientConversation
{
public:
    // True when a server answers for the service and topic; an earlier link is closed first.
    bool setLink(const QString& service, const QString& topic);
    // Sends the text in code page 1250; false when there is no link or the server refused it.
    bool executeMacro(const QString& text, bool wait);
    void close();

    bool isLinked() const { return !m_server.expired(); }
    const QString& service() const { return m_service; }
    const QString& topic() const { return m_topic; }

private:
    QString m_service;
    QString m_topic;
    std::weak_ptr<const DdeServers::MacroHandler> m_server;
};

} // namespace platform
