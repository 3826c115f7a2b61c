/*
 * Gives elements the active attributes or the active text settings. Both tools share a base class
 * that settles which elements are meant: the selection set if there is one, else the element found
 * under the data point. It hands them to apply(), where each tool reads the settings afresh, so a
 * setting changed between two data points counts for the second. The tools hold no data of their
 * own between points. The factories at the end are the way in from outside, since the classes are
 * local to this file.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/activesettings.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

using Elements = std::vector<UstnHost::ElementRef>;

// A tool that works on the selection set when "selview" or a data point accepts it, else on
// the element identified; a reset with nothing under way ends it.
class SelectionSetTool : public Tool
{
public:
    using Tool::Tool;
    bool endsOnIdleReset() const override { return true; }
    bool reset() override { return false; }
    bool acceptSelection() override
    {
        // The selection is taken as a copy before apply() runs, so changes made to the drawing do
        // not disturb the list being worked on. An empty one returns false, which sends
        // dataPoint() on to locate an element.
        const Elements selected = host().selection();
        if (selected.empty()) {
            return false;
        }
        apply(selected);
        return true;
    }
    void dataPoint(Point3 point) override
    {
        if (acceptSelection()) {
            return;
        }
        const auto element = host().locateInWorkingModel(point);
        if (!element) {
            host().showStatus(QStringLiteral("Nie znaleziono elementu"));
            return;
        }
        apply({*element});
    }

protected:
    virtual void apply(const Elements& elements) = 0;
};

class ChangeAttributesTool : public SelectionSetTool
{
public:
    using SelectionSetTool::SelectionSetTool;
    QString name() const override { return QStringLiteral("Zmień atrybuty"); }
    QString prompt() const override { return QStringLiteral("Wskaż element do zmiany"); }

private:
    void apply(const Elements& elements) override
    {
        const ChangeAttributesSettings& s = host().settings().changeAttributes;
        // The targets are the elements themselves unless a copy is asked for; then the list is
        // rebuilt from the handles of the copies.
        Elements targets = elements;
        if (s.makeCopy) {
            // The copies change; the elements stay as they were.
            targets.clear();
            for (const auto& ref : elements) {
                Drawing* d = ref.model ? ref.model->drawing() : nullptr;
                const Entity* e = d ? d->entity(ref.handle) : nullptr;
                // An element that is gone, or that lies in an attachment, gets no copy and so
                // drops out of the targets.
                if (e && !ref.model->isAttachment()) {
                    targets.push_back({ref.model, d->add(*e)});
                }
            }
        }
        const std::pair<const char*, ElementChange> changes[] = {
            {"LEVEL", ElementChange::Level},
            {"COLOR", ElementChange::Color},
            {"LINESTYLE", ElementChange::Style},
            {"WEIGHT", ElementChange::Weight},
        };
        // Words missing from the enabled set leave their attribute as it is. With LEVEL and WEIGHT
        // enabled, changeElements() runs twice over the same targets.
        for (const auto& [word, change] : changes) {
            if (s.enabled.contains(QLatin1String(word))) {
                host().changeElements(targets, change);
            }
        }
    }
};

// Which text settings the tool gives: the C expressions "tcb->msToolSettings.changeText.*".
bool changesText(const UstnHost& host, const char* setting)
{
    return host
               .cExpressionValue(QStringLiteral("tcb->msToolSettings.changeText.") +
                                     QLatin1String(setting),
                                 QString())
               .toInt() != 0;
}

class ModifyTextTool : public SelectionSetTool
{
public:
    using SelectionSetTool::SelectionSetTool;
    QString name() const override { return QStringLiteral("Zmień atrybuty tekstu"); }
    QString prompt() const override { return QStringLiteral("Wskaż tekst"); }

private:
    void apply(const Elements& elements) override
    {
        const TextSettings& active = host().settings().text;
        // The three choices are read once, ahead of the loop, so they hold alike for all the
        // elements.
        const bool height = changesText(host(), "height");
        const bool width = changesText(host(), "width");
        const bool font = changesText(host(), "font");
        for (const auto& ref : elements) {
            Drawing* d = ref.model ? ref.model->drawing() : nullptr;
            if (!d || ref.model->isAttachment() || !d->entity(ref.handle)) {
                continue;
            }
            d->modify(ref.handle, [&](Entity& e) {
                if (TextData* t = e.textData()) {
                    // The width factor is character width over height, so the width must be worked
                    // out before the height changes. Height 2 with factor 1.5 is a width of 3; a
                    // new height of 4 with the width setting off then gives factor 0.75, and the
                    // characters stay 3 wide.
                    const double charWidth = width ? active.width : t->height * t->widthFactor;
                    if (height) {
                        t->height = active.height;
                    }
                    // A height of 0 would divide by zero; the old factor is kept then.
                    t->widthFactor = t->height > 0 ? charWidth / t->height : t->widthFactor;
                    if (font) {
                        t->style = fontStyleName(active.font);
                    }
                } else if (e.kind() == EntityKind::MText) {
                    // Multiline text takes the height and the font here; the width setting has no
                    // effect on it.
                    auto& m = e.data<MTextData>();
                    if (height) {
                        m.height = active.height;
                    }
                    if (font) {
                        m.style = fontStyleName(active.font);
                    }
                }
            });
        }
    }
};

} // namespace

std::unique_ptr<Tool> makeChangeAttributesTool(UstnHost& host)
{
    return std::make_unique<ChangeAttributesTool>(host);
}

std::unique_ptr<Tool> makeModifyTextTool(UstnHost& host)
{
    return std::make_unique<ModifyTextTool>(host);
}

} // namespace cadhost::ustn
