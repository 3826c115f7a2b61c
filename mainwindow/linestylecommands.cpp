// "Przetwarzanie mapy" / "Style linii": the line-style scale of selected elements and the active
// one, and the line-style libraries of the configuration embedded into the design file.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/commands/cadview.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/vbamacros.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "common/paths.h"
#include "mainwindow/configoptions.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QLineEdit>

#include <optional>

namespace {

const QString kStylesCaption = QStringLiteral("Ustawienie skali stylów linii");
const QString kScalePrompt = QStringLiteral("Wprowadź wartość skali");

// A scale above 0 from the standard input box (Cancel answers its default "1"); a scale of 0 or
// less asks again. With `endOnOne` the answer "1" ends the command.
std::optional<double> askLineStyleScale(const QString& caption, bool endOnOne)
{
    for (;;) {
        const QString answer = InputBox(caption, kScalePrompt, QStringLiteral("1"));
        if (endOnOne && answer.trimmed() == u"1")
            return std::nullopt;
        const double scale = StrToFloatTolerant(answer);
        if (scale > 0.0)
            return scale;
    }
}

} // namespace

void TVelmarFrm::Skalowanie1Click()
{
    const std::optional<double> scale = askLineStyleScale(kStylesCaption, true);
    if (!scale)
        return;
    BeginCadInteraction(true);
    vkRunBridgeVbaMacro(QStringLiteral("LineStyles.ScaleSelectedElements ") + FloatToStrDec(8, *scale));
    EndCadInteraction(false);
}

void TVelmarFrm::Ustawienieskali1Click()
{
    sendScaleKeyin(kStylesCaption, QStringLiteral("change linestyle scale "));
}

void TVelmarFrm::Ustawienieskaliglobalnej1Click()
{
    sendScaleKeyin(QStringLiteral("Ustawienie globalnej skali stylów linii"), QStringLiteral("active linestylescale "));
}

void TVelmarFrm::sendScaleKeyin(const QString& caption, const QString& keyin)
{
    const std::optional<double> scale = askLineStyleScale(caption, false);
    BeginCadInteraction(true);
    vkSendCommand(keyin + FloatToStrDec(8, *scale));
    EndCadInteraction(false);
}

void TVelmarFrm::EmbedLineStyles()
{
    if (vkCadKind != CadKind::Ustn || !m_options->CheckBoxUstnEmbedLineStyles->isChecked())
        return;
    const CadOperation link(CadOperation::Start::ConnectOnly);
    const QStringList items = ParamsToStringList(m_options->EditLineLib->text(), QStringLiteral(";"), false);
    for (const QString& given : items) {
        const QString item = given.trimmed();
        // "$" marks a library the CAD finds in its own folders: it is not the design file's.
        if (item.isEmpty() || item.startsWith(u'$'))
            continue;
        const QString library =
            LocalPath(RemoveDoubleBackslashes(m_configurationFiles.CadResourceFolder + QStringLiteral("symb\\") + item));
        // One quoted path: blanks stay in it, and a path that would end the key-in is not sent.
        const std::optional<QString> path = vkKeyinPath(library);
        if (!path) {
            vkShowPrompt(QStringLiteral("Style linii"),
                         QStringLiteral("Nie można zaimportować stylów linii z pliku ") + library);
            continue;
        }
        vkSendCommand(QStringLiteral("linestyle import todgn ") + *path);
        if (vkUseOle) {
            try {
                vkApp.call(QStringLiteral("ShowStatus"), {QString()});
            } catch (const platform::AutomationError&) {
                // A status line left standing is harmless.
            }
        }
    }
}
