/*
 * Changes one attribute, or the line style scale, of elements. An existing selection is handled in
 * two ways: makeChangeTool() changes it on the spot and returns null, while the line style scale
 * tool waits for a data point to accept it and then finishes. With nothing selected, both tools
 * change the element found under each data point and stay active until a reset.
 */
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

// "CHANGE COLOR" and its kin with nothing selected: each element the person identifies takes
// the active value at once; a reset ends the command.
class ChangeTool : public Tool
{
public:
    ChangeTool(UstnHost& host, ElementChange what)
        : Tool(host)
        , m_what(what)
    {
    }
    QString name() const override
    {
        switch (m_what) {
        case ElementChange::Color: return QStringLiteral("Zmień kolor elementu");
        case ElementChange::Weight: return QStringLiteral("Zmień grubość elementu");
        case ElementChange::Level: return QStringLiteral("Zmień poziom elementu");
        case ElementChange::Style: return QStringLiteral("Zmień styl linii elementu");
        }
        // Reached for a value outside the four cases. With no default label, a compiler that
        // checks switches can point out an enumerator added later.
        return QString();
    }
    QString prompt() const override { return QStringLiteral("Wskaż element"); }
    bool endsOnIdleReset() const override { return true; }
    void dataPoint(Point3 point) override
    {
        const auto element = host().locateInWorkingModel(point);
        if (!element) {
            host().showStatus(QStringLiteral("Nie znaleziono elementu"));
            return;
        }
        // There is no finish() here, so the next data point can change another element.
        host().changeElements({*element}, m_what);
    }
    bool reset() override { return false; }

private:
    ElementChange m_what;
};

class ChangeLineStyleScaleTool : public Tool
{
public:
    ChangeLineStyleScaleTool(UstnHost& host, double scale)
        : Tool(host)
        , m_scale(scale)
    {
    }
    QString name() const override { return QStringLiteral("Zmień skalę stylu linii"); }
    QString prompt() const override
    {
        return host().selection().empty() ? QStringLiteral("Wskaż element")
                                          : QStringLiteral("Zaakceptuj lub odrzuć wybór");
    }
    bool endsOnIdleReset() const override { return true; }
    void dataPoint(Point3 point) override
    {
        // Read at each data point, not when the tool is made, so elements selected while the tool
        // runs count too; prompt() asks the same question and so agrees with what the point will
        // do.
        const std::vector<UstnHost::ElementRef> selected = host().selection();
        if (!selected.empty()) {
            host().changeLineStyleScale(selected, m_scale);
            finish();
            return;
        }
        const auto element = host().locateInWorkingModel(point);
        if (!element) {
            host().showStatus(QStringLiteral("Nie znaleziono elementu"));
            return;
        }
        host().changeLineStyleScale({*element}, m_scale);
    }
    bool reset() override { return false; }

private:
    double m_scale;
};

} // namespace

std::unique_ptr<Tool> makeChangeLineStyleScaleTool(UstnHost& host, double scale)
{
    return std::make_unique<ChangeLineStyleScaleTool>(host, scale);
}

std::unique_ptr<Tool> makeChangeTool(UstnHost& host, ElementChange what)
{
    const std::vector<UstnHost::ElementRef> selected = host.selection();
    if (selected.empty()) {
        return std::make_unique<ChangeTool>(host, what);
    }
    // The selection is dealt with at once and there is no tool to start, so callers must accept a
    // null result.
    host.changeElements(selected, what);
    return nullptr;
}

} // namespace cadhost::ustn
