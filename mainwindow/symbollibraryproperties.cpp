#include "mainwindow/velmarfrm.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/batchabort.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/vkfrm.h"
#include "mainwindow/configoptions.h"

#include <QCheckBox>
#include <QLineEdit>

// "Dostosuj cechy symboli w bibliotece": each symbol's cell in MicroStation's cell library
// gets the symbology of the definition that places it.
void TVelmarFrm::MenuSymbolLibPropsSetClick()
{
    if (vkCadKind != CadKind::Ustn)
        return;
    // Without a library no cell's model becomes active, and the changes would fall on every
    // element of the drawing.
    if (vkCellLibrary.isEmpty()) {
        ShowMessageDlg(QStringLiteral("Brak biblioteki symboli ") + m_options->EditCellLib->text().trimmed(),
                       MsgDlgType::Warning, mbOK);
        return;
    }
    const BatchAbort batch(QStringLiteral("Ustawiam cechy symboli"));
    ForEachDefinition(m_catalogue, true, [&](bool& continueWalk) {
        SetSymbolLibraryProperties(continueWalk, batch);
    });
}

void TVelmarFrm::SetSymbolLibraryProperties(bool& continueWalk, const BatchAbort& batch)
{
    const QString symbol = m_table.ActiveCell(QStringLiteral("nazwa symbolu"));
    // A name a key-in cannot carry as one value would run something else.
    const std::optional<QString> cell = vkKeyinArgument(symbol);
    if (!symbol.isEmpty() && cell) {
        vkSendCommand(QStringLiteral("model active ") + *cell);
        m_table.state().ActivationMode = 3;
        m_activationRelay.ActivateDefinition(DefinitionRows::Active);
        // CONNECT runs no BASIC.
        if (vkCadVersion < kUstnConnectVersion && vkFrm) {
            QStringList lines{QStringLiteral("Sub main"), QStringLiteral("Dim point As MbePoint"),
                              QStringLiteral("MbeSendCommand \"CHOOSE ALL \"")};
            const ConfigOptions& o = *m_options;
            if (o.CheckBoxSetColor->isChecked())
                lines << QStringLiteral("MbeSendCommand \"CHANGE COLOR\"");
            if (o.CheckBoxSetWeight->isChecked())
                lines << QStringLiteral("MbeSendCommand \"CHANGE weight\"");
            if (o.CheckBoxSetLayer->isChecked())
                lines << QStringLiteral("MbeSendCommand \"CHANGE level\"");
            if (o.CheckBoxSetLStyle->isChecked())
                lines << QStringLiteral("MbeSendCommand \"CHANGE style\"");
            lines << QStringLiteral("MbeSendCommand \"CHOOSE NONE \"")
                  << QStringLiteral("MbeSendCommand \"FIT VIEW EXTENDED 1\"")
                  << QStringLiteral("MbeSendDataPoint point, 1") << QStringLiteral("End Sub");
            vkFrm->SetMacroLines(lines);
            vkFrm->RunMacro();
        }
    }
    continueWalk = !batch.StopRequested();
}
