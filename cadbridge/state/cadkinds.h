#pragma once

#include <QString>

#include <initializer_list>

// The codes every other part of the program reads to choose its branch: the CAD kind, the
// sub-version within a kind, and the result of a bridge operation.

namespace CadKind {
inline constexpr int None = 0;  // no kind chosen yet
inline constexpr int Ustn7 = 1; // MicroStation 95/V7/SE/J
inline constexpr int Ustn = 2;  // MicroStation V8/XM/CONNECT
inline constexpr int AcadR14 = 11;
inline constexpr int Acad = 12; // AutoCAD, BricsCAD, ZwCAD+
inline constexpr int Icad = 21; // the IntelliCAD family
inline constexpr int TurboCad = 31;
inline constexpr int DesignCad = 41;
inline constexpr int OvCad = 50; // has a settings key and nothing else
inline constexpr int CorelDraw = 60;
} // namespace CadKind

namespace CadSubVersion {
inline constexpr int None = 0;
inline constexpr int AcadLtFromServer = 121; // AutoCAD LT as handed over by the bridge server
inline constexpr int AcadLt = 122;
inline constexpr int Bricscad17 = 126; // BricsCAD version 17 or later
inline constexpr int UstnXM = 201;
inline constexpr int ProgeCad2010 = 210; // 2010 or 2011
inline constexpr int ZwCad2007 = 212;
inline constexpr int ZwCad2008 = 213;
inline constexpr int ZwCad2009 = 214;
inline constexpr int ZwCad2010 = 215;    // 2010, 2011, 2012 or 2015
inline constexpr int ZwCad2017 = 216;    // 2017 and later
inline constexpr int GstarCad2010 = 222; // 2010 or 2011
inline constexpr int GstarCad2012 = 223;
inline constexpr int ProgeCad2013 = 233;
inline constexpr int ProgeCad2017 = 237; // 2017 or 2018
inline constexpr int NanoCad = 250;
inline constexpr int IntersoftIcad = 260;
inline constexpr int DesignCadNewModel = 411;
} // namespace CadSubVersion

// Results of the bridge's operations; failures are never raised past the bridge.
inline constexpr int vkDone = 1;
inline constexpr int vkFailed = 0;
inline constexpr int vkNotSupported = -100; // the connected kind or link mode has no branch

// The texts of a kind: family name ("AutoCAD"), list title ("AutoCAD/BricsCAD"), short name
// ("Acad") and the settings key ("ACAD"; "USTNXM" for MicroStation XM; empty for no kind).
QString vkCadKindName(int kind);
QString vkCadKindTitle(int kind);
QString vkCadKindShortName(int kind);
QString vkCadRegistryKeyName(int kind, int subVersion);

// The kinds this program accepts, kept in vkAllowedKinds as CR + code + CR + code ... + CR.
void vkSetAllowedCadKinds(std::initializer_list<int> kinds);
bool vkIsCadKindAllowed(int kind);
