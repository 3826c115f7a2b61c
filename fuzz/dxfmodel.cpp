// The model's DXF writer: a text, a masked text and a block reference with an attribute, their
// layers, names and attribute strings made of any characters, are written as a file the
// embedded CAD reads, and what it reads is what the model holds after writing (names the CAD
// would refuse are renamed in the model itself).
// Input: layer, text, attribute string and block name, one a line.
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "model/cadmodel.h"
#include "model/dxffilewriter.h"
#include "model/transferstate.h"
#include "support/fuzzinput.h"

#include <cstddef>
#include <cstdint>

namespace {

QString joinedXData(const cadhost::Entity& e)
{
    QString text;
    if (const cadhost::XData* xdata = e.findXData(QStringLiteral("OVRA")))
        for (const auto& item : xdata->items)
            text += cadhost::groupText(item.value);
    return text;
}

QString joinedValues(const QString& xdata)
{
    QStringList codes;
    QStringList values;
    vkParseXDataText(xdata, codes, values);
    return values.join(QString());
}

// What an MTEXT shows of a text: its underline and overline switches show nothing.
QString withoutSwitches(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%' &&
            (text[i + 2].toLower() == u'u' || text[i + 2].toLower() == u'o')) {
            i += 2;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString input = textOf(data, size);
    // "\U+XXXX" typed in a text is the CAD's own code for a character, as in its drawings.
    if (input.contains(QLatin1String("\\U+"), Qt::CaseInsensitive))
        return 0;
    const QStringList fields = input.split(u'\n');
    const QString layer = fields.value(0).isEmpty() ? QStringLiteral("0") : fields.value(0);
    const QString words = fields.value(1).isEmpty() ? QStringLiteral("a") : fields.value(1);
    const QString xdata = fields.value(2);
    const QString block = fields.value(3).isEmpty() ? QStringLiteral("ZNAK") : fields.value(3);

    CmEntities model;
    auto& plain = model.Add<CmTextEntity>();
    plain.Text = words;
    plain.Layer = layer;
    plain.XDataString = xdata;
    auto& masked = model.Add<CmTextEntity>();
    masked.Text = words;
    masked.mask = true;
    masked.Layer = layer;
    auto& sign = model.Add<CmSymbolEntity>();
    sign.SymbolName = block;
    sign.Layer = layer;
    auto& number = sign.Attributes.Add<CmTextEntity>();
    number.Text = words;
    number.XDataString = QStringLiteral("AT=NR");

    DxfHandleCounter = 100;
    const QByteArray bytes = DxfFileBytes(model, {CadKind::Acad, QStringLiteral("Standard")});
    cadhost::DxfResult result;
    const std::unique_ptr<cadhost::Drawing> drawing = cadhost::readDxf(bytes, &result);
    check(drawing != nullptr);
    const cadhost::Block& space = drawing->modelSpace();
    check(space.count() == 3);
    for (int i = 0; i < 3; ++i)
        check(space.at(i).layer == model.GetEntity(i)->Layer.toString());

    // A text line holds no line break: those become blanks.
    QString oneLine = words;
    oneLine.replace(u'\r', u' ');
    check(space.at(0).textData() && space.at(0).textData()->text == oneLine);
    check(joinedXData(space.at(0)) == joinedValues(plain.XDataString));
    check(space.at(1).kind() == cadhost::EntityKind::MText);
    check(space.at(1).data<cadhost::MTextData>().lines().join(u'\r') == withoutSwitches(words));
    const auto& insert = space.at(2).data<cadhost::InsertData>();
    check(insert.block == sign.SymbolName);
    check(insert.attributes.size() == 1);
    check(insert.attributes[0].textData()->text == oneLine);
    return 0;
}
