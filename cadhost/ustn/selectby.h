#pragma once

#include "cadhost/drawing/entity.h"

#include "platform/autovalue.h"

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace cadhost {
class Drawing;
}

namespace cadhost::ustn {

class UstnHost;

// The "selectby" MDL application while it is loaded: its settings, changed by the "selectby"
// key-ins and by the C expressions of its "selectorGlobals", and "selectby execute", which
// selects the elements of the working model that meet every condition switched on. Numbers
// given where a number belongs; a key-in it does not take is reported in the status bar.
class SelectBy
{
public:
    explicit SelectBy(UstnHost& host);

    // The words after "selectby".
    void keyin(const QString& arguments);

    // "selectorGlobals.<name>", lower case; nothing for a name the application does not have.
    std::optional<platform::AutoValue> expression(const QString& name) const;
    bool setExpression(const QString& name, const platform::AutoValue& value);

private:
    void execute();
    bool matches(const Entity& entity, const Drawing& drawing) const;
    bool typeWords(const QString& words);
    bool levelWords(const QString& words);

    UstnHost& m_host;
    bool m_allTypes = true;
    std::set<int> m_types;
    bool m_allLevels = true;
    std::set<int> m_levels; // level numbers
    QStringList m_cellNames;
    QStringList m_sharedCellNames;
    bool m_colorOn = false;
    int m_color = 0;
    bool m_weightOn = false;
    int m_weight = 0;
    bool m_styleOn = false;
    qint64 m_style = 0;
    QString m_styleName; // a custom style selected by name; empty: by m_style
    // Text sizes in units of resolution; the test is on while its button is.
    bool m_heightOn = false;
    double m_height = 0.0;
    bool m_widthOn = false;
    double m_width = 0.0;
    std::optional<int> m_font;
};

} // namespace cadhost::ustn
