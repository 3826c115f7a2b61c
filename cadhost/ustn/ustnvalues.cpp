/*
 * Answers for values that are reached by name, and looks after attached cell libraries and unused
 * shared cells. A C expression is first reduced to one key; the getter then computes it from the
 * live settings, asks the loaded select-by application or reads the stored table, while the setter
 * can write only to the last two. Names outside these groups raise an error. Configuration
 * variables sit in a map of their own, under upper-case names.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/selectby.h"
#include "cadhost/ustn/symbology.h"

#include <QRegularExpression>

namespace cadhost::ustn {

using platform::AutoValue;

namespace {

// The C expressions the CAD knows, without the "tcb->" in front, as written in lower case.
const QStringList storedExpressions = {
    QStringLiteral("ext_locks.truescalecells"),
    QStringLiteral("mstoolsettings.placecell.relative"),
    QStringLiteral("mstoolsettings.placecell.interactive"),
    QStringLiteral("mstoolsettings.placecell.interactiontype"),
    QStringLiteral("mstoolsettings.fence.placemode"),
    QStringLiteral("mstoolsettings.rotate.method"),
    QStringLiteral("settings.aboutorigin"),
    QStringLiteral("mstoolsettings.igen.placeellipsemode"),
    QStringLiteral("ext_locks.sharedcells"),
    QStringLiteral("mstoolsettings.general.usefence"),
    QStringLiteral("mstoolsettings.changetext.height"),
    QStringLiteral("mstoolsettings.changetext.width"),
    QStringLiteral("mstoolsettings.changetext.textstyle"),
    QStringLiteral("mstoolsettings.changetext.font"),
    QStringLiteral("mstoolsettings.changetext.linespace"),
    QStringLiteral("mstoolsettings.changetext.linespacetype"),
    QStringLiteral("mstoolsettings.changetext.interchar"),
    QStringLiteral("mstoolsettings.changetext.slant"),
    QStringLiteral("mstoolsettings.changetext.linelength"),
    QStringLiteral("mstoolsettings.changetext.underline"),
    QStringLiteral("mstoolsettings.changetext.vertical"),
    QStringLiteral("mstoolsettings.changetext.viewind"),
    QStringLiteral("mstoolsettings.changetext.just"),
    QStringLiteral("ext_viewflags[0].inhibitdynamics"),
    QStringLiteral("saveprefs.texteditorstyle"), // of USERPREF: 0 the dialog editor, 4 the word processor
    QStringLiteral("mstoolsettings.reftools.clipmethod"), // 0 the active fence
    QStringLiteral("refscale.rescalefactor"),
    QStringLiteral("refscale.master"),
    QStringLiteral("refscale.reference"),
    // The parallel move's settings and their advanced twins; the locked distance, makeCopy and
    // activeSymb change what the tool does here.
    QStringLiteral("ms3dtoolsettings.offsetcurve.distance.locked"),
    QStringLiteral("ms3dtoolsettings.offsetcurve.distance.value"),
    QStringLiteral("ms3dtoolsettings.offsetcurve.makecopy"),
    QStringLiteral("ms3dtoolsettings.offsetcurve.activesymb"),
    QStringLiteral("advoptions.offsetcurve.segment"),
    QStringLiteral("advoptions.offsetcurve.cusptreatment"),
    QStringLiteral("advoptions.offsetcurve.activesymb"),
    QStringLiteral("advoptions.offsetcurve.distance.locked"),
    QStringLiteral("advoptions.offsetcurve.makecopy"),
    // Pieces of straight segments always make a simple shape here.
    QStringLiteral("mstoolsettings.general.simplifygeometry"),
    // The region tool: whether the elements bounding a flooded area stay, and the largest gap
    // between element ends that still closes it (units of resolution).
    QStringLiteral("mstoolsettings.createregion.keeporiginal"),
    QStringLiteral("autochain_tolerance"),
};

// What a stored expression holds before anything sets it: the reference scale is 1:1.
AutoValue storedDefault(const QString& key)
{
    return key.startsWith(QLatin1String("refscale.")) ? AutoValue(1.0) : AutoValue(0);
}

// The globals of the select-by application, while it is loaded.
const QString selectorGlobals = QStringLiteral("selectorglobals.");

} // namespace

// Expressions are one value whichever application names them: the tool settings are the
// CAD's own, "TRANSFRM" and the others only reach them.
QString UstnHost::cExpressionKey(const QString& expression, const QString& application)
{
    static_cast<void>(application);
    // Case and outer blanks do not count: "tcb->Settings.AboutOrigin" becomes
    // "settings.aboutorigin", the form in which the table above is written.
    QString key = expression.trimmed().toLower();
    if (key.startsWith(QLatin1String("tcb->"))) {
        key = key.mid(5);
    }
    return key;
}

// The live expressions are tested ahead of the stored table and are not listed in it, so the
// setter turns them down and they can only be read. A listed expression that nothing has set gives
// its default, not an error.
AutoValue UstnHost::cExpressionValue(const QString& expression, const QString& application) const
{
    const QString key = cExpressionKey(expression, application);
    if (key == QLatin1String("symbology.style")) {
        // A line style without a standard number reads as -1.
        return AutoValue(
            standardStyleNumber(ustnStyleFromLinetype(activeLineStyle())).value_or(-1));
    }
    if (key == QLatin1String("symbology.color")) {
        return AutoValue(activeColor());
    }
    if (key == QLatin1String("symbology.weight")) {
        return AutoValue(activeWeight());
    }
    if (key == QLatin1String("statedata.current.qualifiermask")) {
        // The qualifiers count only if the last input was a data point; after other input, or
        // none, the mask is 0.
        return AutoValue(m_lastInput && m_lastInput->type == InputType::DataPoint
                             ? m_lastInput->qualifiers
                             : 0);
    }
    if (key == QLatin1String("tentsubmode")) {
        return AutoValue(m_settings.angleMode);
    }
    if (key == QLatin1String("anglefmt")) {
        return AutoValue(m_settings.angleFormat);
    }
    if (key.startsWith(selectorGlobals)) {
        // The prefix is cut off before the application is asked. An unloaded application and an
        // unknown name both leave value empty and end in the same error, which has to leave the
        // method, since value is dereferenced next.
        const auto value = m_selectBy ? m_selectBy->expression(key.mid(selectorGlobals.size()))
                                      : std::nullopt;
        if (!value) {
            raiseBadArgument(QStringLiteral("Nieznane wyrażenie %1").arg(expression));
        }
        return *value;
    }
    if (!storedExpressions.contains(key)) {
        raiseBadArgument(QStringLiteral("Nieznane wyrażenie %1").arg(expression));
    }
    return m_cExpressions.value(key, storedDefault(key));
}

void UstnHost::setCExpressionValue(const QString& expression, const AutoValue& value,
                                   const QString& application)
{
    const QString key = cExpressionKey(expression, application);
    if (key.startsWith(selectorGlobals)) {
        // The order of the test matters: setExpression is called only while the application is
        // loaded, and its refusal raises the same error as a missing application.
        if (!m_selectBy || !m_selectBy->setExpression(key.mid(selectorGlobals.size()), value)) {
            raiseBadArgument(QStringLiteral("Nieznane wyrażenie %1").arg(expression));
        }
        return;
    }
    if (!storedExpressions.contains(key)) {
        raiseBadArgument(
            QStringLiteral("Nieznane lub tylko do odczytu wyrażenie %1").arg(expression));
    }
    m_cExpressions.insert(key, AutoValue(value.toInt()));
}

// An unknown name gives no value, which a caller can tell from a variable set to an empty text.
// With expand, each pass replaces the $(NAME) references in the text left by the pass before.
std::optional<QString> UstnHost::configurationVariable(const QString& name, bool expand) const
{
    const QString key = name.trimmed().toUpper();
    if (!m_configuration.contains(key)) {
        return std::nullopt;
    }
    QString value = m_configuration.value(key);
    static const QRegularExpression reference(QStringLiteral("\\$\\(([A-Za-z0-9_]+)\\)"));
    // A replacement may bring in further references, so the passes repeat until none is left. The
    // limit of 8 ends a variable that refers to itself, such as A set to $(A), which then keeps
    // its reference.
    for (int depth = 0; expand && depth < 8 && value.contains(reference); ++depth) {
        QString expanded;
        int from = 0;
        for (auto it = reference.globalMatch(value); it.hasNext();) {
            const auto match = it.next();
            // Text between references is copied as it stands, and an unknown name adds nothing:
            // $(ROOT)cell with ROOT set to lib/ gives lib/cell. from marks the end of the last
            // match, so the tail can be appended after the loop.
            expanded += value.mid(from, match.capturedStart() - from);
            expanded += m_configuration.value(match.captured(1).toUpper());
            from = match.capturedEnd();
        }
        value = expanded + value.mid(from);
    }
    return value;
}

void UstnHost::setConfigurationVariable(const QString& name, const QString& value)
{
    // The name is stored trimmed and in upper case, as the getter looks it up; a second value
    // replaces the first.
    m_configuration.insert(name.trimmed().toUpper(), value);
}

bool UstnHost::attachCellLibrary(const QString& fileName, QString* message)
{
    QString why;
    if (!m_cells.attach(fileName, &why)) {
        // The reason for a failure is shown and also copied to message, which may be null.
        showError(why);
        if (message) {
            *message = why;
        }
        return false;
    }
    return true;
}

int UstnHost::deleteUnusedSharedCells()
{
    Drawing& d = drawing();
    QStringList unused;
    // Names are collected first and the blocks removed afterwards, because removing one inside
    // this loop could shift the indexes it counts by. Layouts, external references and cell
    // definitions are kept even if nothing refers to them.
    for (int i = 0; i < d.blockCount(); ++i) {
        const Block& b = d.blockAt(i);
        if (!b.isLayout() && !b.isXref() && !isCellDefinition(d, b.name) &&
            !d.isBlockReferenced(b.name)) {
            unused << b.name;
        }
    }
    int removed = 0;
    for (const QString& name : unused) {
        removed += d.removeBlock(name) ? 1 : 0;
    }
    return removed;
}

} // namespace cadhost::ustn
