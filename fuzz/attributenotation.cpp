// The attribute notation as the attribute window reads and writes it: a template and an
// element's attribute string become rows, the rows an attribute string again, merged into the
// element's own; typed values cleaned; structured values shown as XML; person data loaded. On
// any text all of it must end, and what is stored must read back as the same rows.
#include "exchange/attributes/attributelist.h"
#include "exchange/attributes/attributestring.h"
#include "exchange/attributes/persondata.h"
#include "exchange/attributes/typedvalue.h"
#include "exchange/attributes/xmltreeviewfrm.h"
#include "fuzz/support/fuzzinput.h"

#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList parts = text.split(QLatin1Char('\n'));
    const QString spec = parts.value(0);
    const QString values = parts.value(1);
    const QString typed = parts.value(2);

    const QList<AttributeRow> rows = BuildAttributeList(spec, values, parts.value(3),
                                                        [](const QString& handle) -> std::optional<QString> {
                                                            if (handle.size() % 2)
                                                                return handle;
                                                            return std::nullopt;
                                                        });
    QList<EditedAttribute> edited;
    for (const AttributeRow& row : rows)
        edited.append({row, QString()});
    const QString stored = AttributeStringFromRows(edited, values);
    MergeEditedValues(values, stored, edited);
    RememberValues(stored, values);

    // A cleaned value stored under a plain name is one item that reads back as it was.
    if (const std::optional<QString> clean = CleanTypedValue(typed)) {
        fuzzing::check(!clean->contains(QLatin1Char(';')) && !clean->contains(QLatin1Char('\n')));
        AttributeRow row;
        row.name = QStringLiteral("nazwa");
        row.shown = *clean;
        const QString one = AttributeStringFromRows({{row, QString()}}, QStringLiteral("KOD=A"));
        const QList<AttributeRow> back = BuildAttributeList(QStringLiteral("nazwa=$attr();x=$attr(1)"), one);
        fuzzing::check(back.size() == 2 && back[0].raw == *clean && back[1].shown == QLatin1String("1"));
    }
    CleanTypedValue(typed, true);
    CleanLinkedText(typed);

    // The preview is well-formed XML whatever the value holds.
    QXmlStreamReader xml(TXmlTreeViewFrm::PreviewXml(values));
    while (!xml.atEnd())
        xml.readNext();
    fuzzing::check(!xml.hasError());

    for (const PersonLayout layout : {PersonLayout::Ges2, PersonLayout::ResponsibleParty, PersonLayout::Ges1})
        PersonResult(layout, LoadPersonData(layout, values));
    return 0;
}
