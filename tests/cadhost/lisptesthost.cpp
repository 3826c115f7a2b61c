/*
 * Gives LISP tests a CAD whose user answers from a script and whose commands are recorded. A LISP
 * text goes through LispFixture::run to the interpreter, which reaches this host for input and for
 * command calls. Selections are gathered here one answer at a time, and recorded commands are
 * turned into plain strings that a test can compare.
 */
#include "lisptesthost.h"

#include "cadhost/lisp/printer.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace cadhost;

// Asks again after each answer until Enter returns what was gathered, possibly nothing, or Cancel
// drops it all and returns nullopt. Handles stay in the order they were given, and an entity
// picked twice is listed twice.
std::optional<std::vector<Handle>> LispTestHost::selectObjects(const Drawing& drawing,
                                                               const QString& prompt)
{
    std::vector<Handle> chosen;
    while (true) {
        InputRequest request;
        request.kind = InputKind::Entity;
        request.prompt = prompt;
        request.keywords = {QStringLiteral("ALL")};
        request.drawing = &drawing;
        const InputAnswer answer = m_user.ask(request);
        switch (answer.status) {
        case InputStatus::Cancel: return std::nullopt;
        case InputStatus::Enter: return chosen;
        case InputStatus::Entity:
            // A pick with a null handle adds nothing and the question is repeated.
            if (answer.entity) {
                chosen.push_back(answer.entity);
            }
            break;
        case InputStatus::Text:
            // Matching the end of the text also accepts prefixed forms, so "_all " becomes "_ALL"
            // and counts.
            if (answer.text.trimmed().toUpper().endsWith(QLatin1String("ALL"))) {
                for (int i = 0; i < drawing.modelSpace().count(); ++i) {
                    chosen.push_back(drawing.modelSpace().at(i).handle);
                }
            }
            break;
        case InputStatus::Point: break;
        }
    }
}

// Gives one string per recorded call with its words joined by "|", so a text LINE, a point 0,0,0
// and a pause read LINE|0,0,0|\. Coordinates are printed with six significant digits, so larger or
// finer values are rounded.
QStringList LispTestHost::commandTexts() const
{
    QStringList out;
    for (const auto& call : commands) {
        QStringList words;
        for (const lisp::CommandArgument& a : call) {
            switch (a.kind) {
            case lisp::CommandArgument::Kind::Text: words << a.text; break;
            case lisp::CommandArgument::Kind::Point:
                words << QStringLiteral("%1,%2,%3").arg(a.point.x).arg(a.point.y).arg(a.point.z);
                break;
            case lisp::CommandArgument::Kind::Entity:
                words << QStringLiteral("<%1>").arg(handleText(a.entity));
                break;
            case lisp::CommandArgument::Kind::Selection: {
                QStringList handles;
                for (Handle h : a.selection) {
                    handles << handleText(h);
                }
                words << QStringLiteral("<%1>").arg(handles.join(QLatin1Char(' ')));
                break;
            }
            case lisp::CommandArgument::Kind::Pause: words << QStringLiteral("\\"); break;
            }
        }
        out << words.join(QLatin1Char('|'));
    }
    return out;
}

LispFixture::LispFixture()
{
    user.setStrict(true);
    // ADD_FAILURE is non-fatal: the test is marked as failed but runs on.
    user.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
}

QString LispFixture::run(const QString& text)
{
    const lisp::Interpreter::Result r = lisp.evaluate(text);
    if (!r.ok) {
        return QStringLiteral("error: ") + r.error;
    }
    return lisp::printedForm(r.value, true);
}

// Drops one final line feed before adding the closing carriage return, so "a\nb\n" and "a\nb" both
// give "a\rb\r". Values go in after the line ends are converted, so a line feed inside a value
// stays. A missing fixture fails the test and gives an empty string.
QString lispFixture(const QString& name, const QMap<QString, QString>& values)
{
    QFile f(QStringLiteral(VELMAR_FIXTURES_DIR "/lisp/") + name);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no fixture " << name.toStdString();
        return {};
    }
    QString text = QString::fromUtf8(f.readAll());
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    for (auto it = values.begin(); it != values.end(); ++it) {
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    }
    return text + QLatin1Char('\r');
}
