/*
 * Builds a single model whose members each exercise a different kind of entity or option, with
 * values that a test can recognise in what is written. Members are known by their index:
 * oldHandleOf turns an index into a handle, the links in the attribute strings are made from it,
 * and a last loop gives the members those same handles. New members therefore belong at the end,
 * or the indices in the links and in the numbered comments must change with them.
 */
#pragma once

// A model with every kind of entity the writers draw, each with attribute strings, on a layer
// of its own: the fixture of the DXF writer's tests.

#include "model/cadmodel.h"

#include <memory>
#include <numbers>

namespace modeltest {

// Its members' handles before writing; member 0 links to member 5 and member 5 to member 4
// through them.
inline QString oldHandleOf(int member)
{
    // Member 5 gets 0x1F0 + 5, written 1F5, and member 4 gets 1F4.
    return QString::number(0x1F0 + member, 16).toUpper();
}

inline std::unique_ptr<CmEntities> everyKindModel()
{
    constexpr double pi = std::numbers::pi;
    auto model = std::make_unique<CmEntities>();

    auto& outline = model->Add<CmPolylineEntity>(); // 0
    outline.Layer = QStringLiteral("BUDYNKI");
    outline.Color = 3;
    outline.Weight = 2;
    outline.Closed = true;
    for (const TPointRec& v : {TPointRec{100, 200, 0}, {110, 200, 0}, {110, 210, 0}})
        outline.AddVertex(v.x, v.y, v.z);
    // The link names member 5 before that member exists; it holds because the loop at the end
    // gives member 5 this very handle.
    outline.XDataString = QStringLiteral("kod=BT01;LINK=") + oldHandleOf(5);

    auto& fence = model->Add<CmPolyarcEntity>(); // 1
    fence.Layer = QStringLiteral("OGRODZENIA");
    fence.LineStyle = QStringLiteral("KRESKA");
    fence.Color = 1;
    fence.Weight = 1;
    // The fourth argument is the bulge of the segment that starts at the vertex. The two signs
    // curve the fence to opposite sides, and the last vertex has 0 as no segment follows it.
    fence.AddVertexB(0, 0, 0, 0.5);
    fence.AddVertexB(10, 0, 0, -0.25);
    fence.AddVertexB(10, 10, 0, 0);
    fence.XDataString = QStringLiteral("kod=OT01");

    auto& wall = model->Add<CmPolylineEntity>(); // 2
    wall.Layer = QStringLiteral("MURY");
    wall.LineStyle = QStringLiteral("#1MUR");
    for (const TPointRec& v : {TPointRec{0, 0, 0}, {10, 0, 0}, {10, 5, 0}})
        wall.AddVertex(v.x, v.y, v.z);
    wall.XDataString = QStringLiteral("kod=MU01");

    auto& point = model->Add<CmSymbolEntity>(); // 3
    point.Layer = QStringLiteral("PUNKTY");
    point.x = 50;
    point.y = 60;
    point.z = 1.5;
    point.XDataString = QStringLiteral("nr=12");

    auto& sign = model->Add<CmSymbolEntity>(); // 4
    sign.Layer = QStringLiteral("ZNAKI");
    sign.SymbolName = QStringLiteral("ZNAK");
    sign.x = 120;
    sign.y = 220;
    sign.rotation = pi / 2; // clockwise
    sign.XDataString = QStringLiteral("kod=ZN01;nr=12.5;opis=inna");
    // AL names a key in the symbol's own XDataString: nr there is 12.5, which this text shows as
    // 12,50, while the next attribute's AL=opis points to inna but its text is studnia.
    auto& number = sign.Attributes.Add<CmTextEntity>();
    number.Layer = QStringLiteral("ZNAKI_OPIS");
    number.Text = QStringLiteral("12,50"); // shows nr: the same number
    number.XDataString = QStringLiteral("AT=NR;AL=nr");
    number.x = 121;
    number.y = 221;
    number.FontHeight = 1.5;
    number.alignment = 24;
    number.Leader = std::make_unique<CmPolylineEntity>();
    number.Leader->Layer = QStringLiteral("ODNOSNIKI");
    // The leader starts at the text's own point, (121, 221), as the one of member 6 does at (5,
    // 5).
    number.Leader->AddVertex(121, 221, 0);
    number.Leader->AddVertex(125, 225, 0);
    auto& note = sign.Attributes.Add<CmTextEntity>();
    note.Layer = QStringLiteral("ZNAKI_OPIS");
    note.Text = QStringLiteral("studnia"); // does not show opis
    note.XDataString = QStringLiteral("AT=OPIS;AL=opis");
    note.x = 121;
    note.y = 219;
    // This attribute has neither text nor layer, and no AL key to tie it to the symbol's data.
    auto& empty = sign.Attributes.Add<CmTextEntity>();
    empty.XDataString = QStringLiteral("AT=PUSTY");

    auto& label = model->Add<CmTextEntity>(); // 5
    label.Layer = QStringLiteral("OPISY");
    label.Text = QStringLiteral("Zażółć");
    label.x = 5;
    label.y = 6;
    label.rotation = -pi / 6; // 30 degrees counter-clockwise
    label.FontHeight = 2;
    label.FontWidith = 1.5;
    label.alignment = 30;
    label.XDataString = QStringLiteral("kod=OP01;TEXT=") + oldHandleOf(4);

    auto& masked = model->Add<CmTextEntity>(); // 6
    masked.Layer = QStringLiteral("OPISY");
    masked.Text = QStringLiteral("Maska");
    masked.x = 5;
    masked.y = 5;
    masked.rotation = pi / 2;
    masked.mask = true;
    masked.Leader = std::make_unique<CmPolylineEntity>();
    masked.Leader->Layer = QStringLiteral("ODNOSNIKI");
    masked.Leader->AddVertex(5, 5, 0);
    masked.Leader->AddVertex(0, 0, 0);

    auto& well = model->Add<CmCircleEntity>(); // 7
    well.Layer = QStringLiteral("STUDNIE");
    well.x = 30;
    well.y = 40;
    well.radius = 5;
    well.XDataString = QStringLiteral("kod=ST01");

    // Arc angles run counter-clockwise, the opposite sense to the rotation of symbols and texts
    // above.
    auto& bend = model->Add<CmArcEntity>(); // 8
    bend.Layer = QStringLiteral("LUKI");
    bend.x = 1;
    bend.y = 2;
    bend.z = 3;
    bend.radius = 3;
    bend.startAngle = pi / 6;  // 30 degrees
    bend.sweepAngle = pi / 3;  // to 90 degrees
    bend.XDataString = QStringLiteral("kod=LU01");

    auto& nested = model->Add<CmEntities>(); // 9: a group writes nothing
    nested.Add<CmPolylineEntity>().AddVertex(1, 1, 0);

    // Only the top-level members get handles; attributes, leaders and the polyline inside the
    // nested group keep none.
    for (int i = 0; i < model->Count(); ++i)
        model->GetEntity(i)->Handle = oldHandleOf(i);
    return model;
}

} // namespace modeltest
