// "Sprawdź aktualizacje..." against an update server of the test's own on 127.0.0.1.

#include "mainwindow/updatecheck.h"

#include "common/appinifile.h"
#include "platform/processlauncher.h"
#include "tests/mainwindow/mainwindowfixture.h"

#include <QAction>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <optional>

namespace {

// Answers every request with the same reply, or keeps silent; records the requested paths.
class UpdateServer : public QObject
{
public:
    UpdateServer()
    {
        // Port 0 lets the system choose a free port, so address() has a usable port only once this
        // call has succeeded.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several queued connections, so the loop empties the queue.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                // A pending socket belongs to the QTcpServer by default. Here it becomes a child
                // of this object and is kept until that goes. m_received is keyed by the socket's
                // address, so deleting sockets earlier could let a new connection inherit an old
                // one's text unless its entry is removed too.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(*socket); });
            }
        });
    }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void reply(const QByteArray& status, const QByteArray& body)
    {
        // Content-Length counts bytes, not characters, so Polish letters in UTF-8 are measured
        // correctly; "nie ma" gives 6.
        m_reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    // With no reply set, a request is still recorded, but nothing is written and the connection
    // stays open, leaving the client to run into its own time limit.
    void keepSilent() { m_reply.reset(); }
    const QStringList& requested() const { return m_requested; }

private:
    void answer(QTcpSocket& socket)
    {
        // A request may arrive in pieces, one readyRead for each. The pieces are collected per
        // socket, and nothing happens until the blank line that ends the headers has come.
        QByteArray& request = m_received[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // In "GET /path HTTP/1.1" the second word is the path. It is recorded before m_reply is
        // looked at, so unanswered requests count as well.
        m_requested << QString::fromLatin1(request.split(' ').value(1));
        if (m_reply) {
            socket.write(*m_reply);
            // Closes only after the pending reply has been written, as its "Connection: close"
            // header announces.
            socket.disconnectFromHost();
        }
    }

    QTcpServer m_server;
    std::optional<QByteArray> m_reply;
    QHash<QTcpSocket*, QByteArray> m_received;
    QStringList m_requested;
};

// What the desktop was asked to open.
class RecordingLauncher : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override
    {
        started << (QStringList{program} + arguments).join(u' ');
        return true;
    }
    QStringList started;
};

class UpdateCheckTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // Installed before the window is made, so that nothing the window does from its creation
        // on can reach the real desktop.
        platform::ProcessLauncher::setInstance(&launcher);
        frm = &windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
        AppIniWriteString("Update", "Server", server.address());
    }
    void TearDown() override
    {
        // The global pointer must let go of the launcher here, because the launcher is a member
        // and dies with the fixture.
        platform::ProcessLauncher::setInstance(nullptr);
        MainWindowTest::TearDown();
    }
    // The menu item, as the user chooses it.
    void check()
    {
        QAction* item = frm->findChild<QAction*>("Sprawdzaktualizacje1");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        EXPECT_EQ(item->text(), "Sprawdź aktualizacje...");
        // The tests read the dialogs as soon as this returns, so the check has to finish inside
        // trigger(). The server lives in the same thread and can answer only while the waiting
        // code processes events. A failed ASSERT above leaves only this helper, not the calling
        // test.
        item->trigger();
    }

    UpdateServer server;
    RecordingLauncher launcher;
    TVelmarFrm* frm = nullptr;
};

// The program is "Velmar v2.5" + ".6": 2.56 as a decimal number.
TEST(UpdateVersions, VersionsAreTolerantDecimalNumbers)
{
    // The first dot or comma is the decimal point and later dots drop out: "2.5.10" becomes 2.510,
    // which is 2.51 and so less than 2.5.6, read as 2.56.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"Velmar v2.5.6", 2.56}, {"2.56", 2.56}, {"2,57", 2.57}, {"2.5.10", 2.51}, {" 3.0 ", 3.0}, {"2.5", 2.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VersionValue(c.text), c.value) << c.text;
}

TEST_F(UpdateCheckTest, TheServersVersionIsComparedWithTheProgramsAndANewerOneOffered)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        int answer;            // to the message
        const char* message;   // the whole text, or its beginning when it ends in "…"
        MsgDlgType type;
        MsgDlgButtons buttons;
        const char* opened;    // what the desktop opens; empty: nothing
    };
    // The replies hold the version, the page address and the notes, one per line. "#13" in the
    // notes becomes a line break, and empty notes leave out their paragraph. Against the program's
    // 2.56, version 2.57 is offered as free and 3.0 as paid, since its integer part is higher. The
    // version is shown as the server wrote it, comma included.
    const Case cases[] = {
        {"newer, same integer part", "2.57\r\nhttp://127.0.0.1/velmar/nowosci.html\r\nPoprawki#13Nowe polecenia\r\n",
         mrYes,
         "Jest dostępna bezpłatna aktualizacja programu do wersji 2.57\n\nPoprawki\nNowe polecenia\n\n"
         "Czy chcesz dowiedzieć się więcej?",
         MsgDlgType::Information, mbYesNo, "xdg-open http://127.0.0.1/velmar/nowosci.html"},
        {"decimal comma", "2,57\r\nhttp://127.0.0.1/\r\n\r\n", mrNo,
         "Jest dostępna bezpłatna aktualizacja programu do wersji 2,57\n\nCzy chcesz dowiedzieć się więcej?",
         MsgDlgType::Information, mbYesNo, ""},
        {"newer integer part", "3.0\nhttps://127.0.0.1/v3\n\n", mrNo,
         "Jest dostępna płatna aktualizacja programu do wersji 3.0\n\nCzy chcesz dowiedzieć się więcej?",
         MsgDlgType::Information, mbYesNo, ""},
        {"the same number", "2.56\r\nhttp://127.0.0.1/\r\nbez zmian\r\n", mrOk,
         "Masz zainstalowaną najnowszą wersję programu.", MsgDlgType::Information, mbOK, ""},
        {"the same, written as the program's", "2.5.6\r\nhttp://127.0.0.1/\r\n\r\n", mrOk,
         "Masz zainstalowaną najnowszą wersję programu.", MsgDlgType::Information, mbOK, ""},
        {"older", "2.5\r\nhttp://127.0.0.1/\r\n\r\n", mrOk, "Używasz najnowszej, jeszcze niepublikowanej wersji!",
         MsgDlgType::Information, mbOK, ""},
        // A decimal number: 2.51, below the program's 2.56.
        {"2.5.10", "2.5.10\r\nhttp://127.0.0.1/\r\n\r\n", mrOk, "Używasz najnowszej, jeszcze niepublikowanej wersji!",
         MsgDlgType::Information, mbOK, ""},
        {"garbage", "<html><body>Błąd serwera</body></html>", mrOk,
         "Plik aktualizacji pobrany z serwera jest nieczytelny: nie podaje numeru wersji.", MsgDlgType::Error, mbOK, ""},
        {"empty", "", mrOk, "Plik aktualizacji pobrany z serwera jest nieczytelny…", MsgDlgType::Error, mbOK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.reply("200 OK", c.file);
        // The cases share one fixture, so a page opened by the previous case must not count in
        // this one.
        launcher.started.clear();
        // Queued beforehand, because the message appears and is answered while check() is still
        // running.
        dialogs.answerMessage(c.answer);
        check();
        // An answer left over means no message took it; the loop stops here, as the next case
        // would receive the wrong answer.
        ASSERT_EQ(dialogs.unusedAnswers(), 0);
        const MessageRequest* message = dialogs.last<MessageRequest>();
        ASSERT_NE(message, nullptr);
        const QString expected = QString::fromUtf8(c.message);
        // The ellipsis is this table's own mark for a prefix match; it is a single QChar, so
        // chopped(1) removes exactly it.
        if (expected.endsWith(u'…'))
            EXPECT_TRUE(message->text.startsWith(expected.chopped(1))) << message->text.toStdString();
        else
            EXPECT_EQ(message->text, expected);
        EXPECT_EQ(message->type, c.type);
        EXPECT_EQ(message->buttons, c.buttons);
        // With nothing started the join is an empty string, which equals the empty "opened" of
        // that case.
        EXPECT_EQ(launcher.started.join('|'), QString::fromUtf8(c.opened));
    }
    // One request per case: a check neither retries nor answers from an earlier download.
    EXPECT_EQ(server.requested().size(), int(std::size(cases)));
    EXPECT_EQ(server.requested().value(0), "/download/upd/velmar2.upd");
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

// What the server names as its page is opened only when it is a web address, and then by the
// desktop's opener with the address as its one argument: no shell ever reads it.
TEST_F(UpdateCheckTest, OnlyAWebAddressFromTheServerIsOpened)
{
    // The third address begins with http but contains spaces, so a test of the scheme alone would
    // not be enough to refuse it.
    for (const char* address : {"file:///etc/passwd", "C:\\Windows\\system32\\cmd.exe", "http://x.pl/a b;rm -rf ~",
                                "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        // 2.5.7 reads as 2.57, above 2.56, so the offer appears and its page can be asked for.
        server.reply("200 OK", QByteArray("2.5.7\r\n") + address + "\r\n");
        // Two messages follow each other: yes to the offer, then OK to the warning about the
        // address.
        dialogs.answerMessage(mrYes);
        dialogs.answerMessage(mrOk);
        check();
        ASSERT_EQ(dialogs.unusedAnswers(), 0);
        const MessageRequest* message = dialogs.last<MessageRequest>();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->text, QStringLiteral("Adres „%1” podany przez serwer nie jest adresem strony internetowej "
                                                "(http lub https), więc nie został otwarty.")
                                     .arg(QString::fromUtf8(address)));
        EXPECT_EQ(message->type, MsgDlgType::Warning);
    }
    // The list is not cleared between addresses, so this one check covers the whole loop.
    EXPECT_TRUE(launcher.started.isEmpty()) << launcher.started.join('\n').toStdString();
}

TEST_F(UpdateCheckTest, NoUpdateFileOrNoAnswerInTimeIsAnError)
{
    // A server that has no update file.
    server.reply("404 Not Found", "nie ma");
    dialogs.answerMessage(mrOk);
    check();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    // The 404 status gets the general text alone; only the timeout below adds a line with the host
    // and the limit.
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Nie mogę połączyć się z serwerem");
    EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);

    // A server that takes the request and never answers: the wait ends at its limit.
    AppIniWriteInteger("Update", "TimeoutSeconds", 1);
    server.keepSilent();
    dialogs.answerMessage(mrOk);
    check();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Nie mogę połączyć się z serwerem\nSerwer 127.0.0.1 nie odpowiedział w ciągu 1 s.");
    // The 404 and the silent request, which is counted although it got no reply.
    EXPECT_EQ(server.requested().size(), 2);

    // No server at all.
    AppIniWriteString("Update", "Server", "http://127.0.0.1:1");
    dialogs.answerMessage(mrOk);
    check();
    // The previous message had a second line, so an exact match also shows that this is a new
    // message and not the old one still standing last.
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Nie mogę połączyć się z serwerem");
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

} // namespace
