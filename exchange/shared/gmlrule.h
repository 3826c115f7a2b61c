#pragma once

#include <QString>

// One GML rule (TGM_rule): a family of drawing elements tied to one feature type of a national
// schema. Export rules are made from the definitions by ExportRuleCallback, import rules by
// ImportRuleCallback (rulebuilder.h).
struct GmlRule
{
    // Parameter string of the elements' identity: KOD and LA, optional SN, LS, CO, LW, and the
    // label keys (LA_, CO_, LW_, TH_ with their suffixes, TM_, DT_, AT, AL).
    QString Key;
    // "GM_Point", "GM_Curve", "GM_Surface", "GM_MultiSurface", or "CoverSet" for the companion
    // rule that receives land-cover surfaces.
    QString Target;
    QString Base;        // the national base: EGiB, GESUT, BDOT500, BDSOG, PRPOG, PRG, PKP, USR
    QString NsId;        // namespace prefix of the feature type
    QString ElementName; // NsId + ":" + the feature type's name
    // Export: the attribute template; import: the fixed attributes that identify the feature.
    QString Childs;
    QString CoverSet; // export: "1" marks a line that bounds land-cover surfaces
    // The geometry property holds a separate GML object rather than being typed as one.
    bool AtFlag = false;

    friend bool operator==(const GmlRule&, const GmlRule&) = default;
};
