/*
 * Puts a yes/no question to the user through the host's message dialog and turns the answer into
 * an axis order.
 */
#include "exchange/gml/gmlaxisquestion.h"

#include "common/language.h"
#include "exchange/shared/exchangehost.h"

bool AskGeodeticOrder(ExchangeHost& frm)
{
    const QString text =
        LangMsg(QStringLiteral("GmlReadMsgAxisOrder"),
                QStringLiteral("Nie udało się określić kolejności współrzędnych w pliku GML.\r"
                               "Kliknij [TAK] jeśli współrzędne są zapisane w kolejności geodezyjnej (północ, wschód),\r"
                               "Kliknij [NIE] jeśli współrzędne są zapisane w kolejności matematycznej (wschód, północ)."));
    // The test is against mrNo, so a result that is neither button counts as northing first.
    return frm.ShowMessageDlg(text, MsgDlgType::Warning, mbYesNo) != mrNo;
}
