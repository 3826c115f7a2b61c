/*
 * Turns a comma-separated list of level names into a tool that, at the next data point, sets the
 * on flag of the matching layers in the host's drawing and then finishes. The factory at the end
 * splits the words; the names are looked up only at the data point, so levels added in between are
 * found.
 */
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

// "SET LEVELS ON|OFF|TOGGLE <levels>": the levels (names or numbers, "," between them) change
// their display in the view of the next data point.
class SetLevelsTool : public Tool
{
public:
    SetLevelsTool(UstnHost& host, LevelSwitch how, QStringList levels)
        : Tool(host)
        , m_how(how)
        , m_levels(std::move(levels))
    {
    }
    QString name() const override { return QStringLiteral("Wyświetlanie poziomów"); }
    QString prompt() const override { return QStringLiteral("Wskaż widok"); }
    bool endsOnIdleReset() const override { return true; }
    bool reset() override { return false; }
    void dataPoint(Point3) override
    {
        Drawing& d = host().drawing();
        for (const QString& wanted : m_levels) {
            const QString level = host().levelNamed(wanted);
            // A name without a level is reported and passed over, so the levels after it still
            // change.
            if (level.isEmpty()) {
                host().showError(QStringLiteral("Nie ma poziomu %1").arg(wanted));
                continue;
            }
            d.modifyLayer(level, [this](Layer& l) {
                // Toggle inverts each layer's own state, so a mixed list stays mixed.
                l.on = m_how == LevelSwitch::Toggle ? !l.on : m_how == LevelSwitch::On;
            });
        }
        finish();
    }

private:
    LevelSwitch m_how;
    QStringList m_levels;
};

} // namespace

std::unique_ptr<Tool> makeSetLevelsTool(UstnHost& host, LevelSwitch how, const QString& levels)
{
    QStringList names;
    for (const QString& part : levels.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) {
            names << part.trimmed();
        }
    }
    return std::make_unique<SetLevelsTool>(host, how, names);
}

} // namespace cadhost::ustn
