#include "cadhost/ustn/tools.h"

#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

Handle addActiveElement(UstnHost& host, Entity entity)
{
    host.applyActiveSettings(entity);
    return host.addElement(std::move(entity));
}

namespace {

// The default command: a data point selects the element under it, in the active model or a
// reference; a point on nothing clears the selection.
class SelectionTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Zaznacz element"); }
    QString prompt() const override { return QStringLiteral("Wskaż element"); }
    bool isDefault() const override { return true; }
    void dataPoint(Point3 point) override
    {
        host().clearSelection();
        if (const auto located = host().locate(point)) {
            host().select(*located);
        }
    }
    bool reset() override { return false; }
};

} // namespace

std::unique_ptr<Tool> makeSelectionTool(UstnHost& host)
{
    return std::make_unique<SelectionTool>(host);
}

} // namespace cadhost::ustn
