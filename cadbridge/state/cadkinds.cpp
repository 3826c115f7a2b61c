/*
 * Turns CAD kind codes into their texts through one table, and keeps the list of accepted kinds as
 * text in the global vkAllowedKinds. The text functions share textsOf, so an unknown code gets
 * neutral texts instead of an error.
 */
#include "cadbridge/state/cadkinds.h"

#include "cadbridge/state/bridgestate.h"

namespace {

struct KindTexts
{
    int kind;
    const char* name;
    const char* title;
    const char* shortName;
    const char* registryKey;
};

// Both AutoCAD kinds carry the key "ACAD" and so share one set of settings.
constexpr KindTexts kKinds[] = {
    {CadKind::Ustn7, "MicroStation", "MicroStation 95/V7/SE/J", "Ustn7", "USTN7"},
    {CadKind::Ustn, "MicroStation", "MicroStation V8/XM", "Ustn", "USTN"},
    {CadKind::AcadR14, "AutoCAD", "AutoCAD R14", "Acad", "ACAD"},
    {CadKind::Acad, "AutoCAD", "AutoCAD/BricsCAD", "Acad", "ACAD"},
    {CadKind::Icad, "IntelliCAD", "IntelliCAD", "Icad", "ICAD"},
    {CadKind::TurboCad, "TurboCAD", "TurboCAD", "Tcad", "TCAD"},
    {CadKind::DesignCad, "DesignCAD", "DesignCAD", "Dcad", "DCAD"},
    {CadKind::OvCad, "CAD", "CAD", "CAD", "OVCAD"},
    {CadKind::CorelDraw, "Corel DRAW", "Corel DRAW", "CorelD", "CORD"},
};

// Also the answer for codes missing from the table; its empty key means there is no settings key
// for the kind.
constexpr KindTexts kOtherKind = {CadKind::None, "CAD", "CAD", "CAD", ""};

const KindTexts& textsOf(int kind)
{
    for (const KindTexts& texts : kKinds)
        if (texts.kind == kind)
            return texts;
    return kOtherKind;
}

const QChar kCR = u'\r';

} // namespace

QString vkCadKindName(int kind)
{
    return QString::fromUtf8(textsOf(kind).name);
}

QString vkCadKindTitle(int kind)
{
    return QString::fromUtf8(textsOf(kind).title);
}

QString vkCadKindShortName(int kind)
{
    return QString::fromUtf8(textsOf(kind).shortName);
}

QString vkCadRegistryKeyName(int kind, int subVersion)
{
    // XM is a sub-version of kind 2, which the table cannot tell apart by kind alone.
    if (kind == CadKind::Ustn && subVersion == CadSubVersion::UstnXM)
        return QStringLiteral("USTNXM");
    return QString::fromUtf8(textsOf(kind).registryKey);
}

void vkSetAllowedCadKinds(std::initializer_list<int> kinds)
{
    // Starts with a CR and adds one after each code, so {2, 12} becomes CR 2 CR 12 CR; an earlier
    // list is replaced.
    vkAllowedKinds = kCR;
    for (const int kind : kinds)
        vkAllowedKinds += QString::number(kind) + kCR;
}

bool vkIsCadKindAllowed(int kind)
{
    // Framed by CRs so that 2 is not found inside 12.
    return vkAllowedKinds.contains(kCR + QString::number(kind) + kCR);
}
