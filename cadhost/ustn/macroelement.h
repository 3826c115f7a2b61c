#pragma once

#include "cadhost/basic/basichost.h"
#include "cadhost/drawing/geometry.h"
#include "cadhost/ustn/designmodel.h"
#include "cadhost/ustn/ustnhost.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace cadhost::ustn {

// What the calls of a macro answer: MBE_Success, or a failure.
constexpr int macroSuccess = 0;
constexpr int macroFailure = -1;
constexpr int macroElementNotFound = -2; // the locate found nothing under the point

// MbePoint records.
basic::Value macroPoint(Point3 point);
Point3 pointOfMacroValue(const basic::Value& value); // type mismatch for anything else

// A file number of a macro: 0 the active design file, n its n-th reference.
std::shared_ptr<DesignModel> modelOfFileNumber(const UstnHost& host, int fileNumber);
int fileNumberOfModel(const UstnHost& host, const std::shared_ptr<DesignModel>& model);

// What the locate started by MbeStartLocate found under the data point sent on to it.
struct MacroLocate
{
    bool started = false;
    std::optional<UstnHost::ElementRef> found;
};

// MbeElement: a copy of one element of a design file, read by its file position (the
// element's place in the file, counted in elements: each is one long; see FilePositions) and
// file number, or taken from the locate. nextComponent steps into a complex element's
// components. The copy's symbology can be set, its geometry scaled, rotated and moved and a
// text's string set; rewrite writes it back in its place (elements of the active design file
// only).
class MacroElement : public basic::HostObject
{
public:
    MacroElement(UstnHost& host, std::shared_ptr<const MacroLocate> locate);
    // A V7 knows its levels by number only: no levelName.
    static bool hasMember(const UstnHost& host, const QString& name);

    basic::Value member(const QString& name) override;
    void setMember(const QString& name, const basic::Value& value) override;
    basic::Value callMethod(const QString& name, basic::Arguments& arguments) override;

private:
    UstnHost& host() const;
    const Entity& element() const; // raises when nothing was read
    const Drawing& drawing() const; // the element's
    const TextData& text() const; // raises for anything but a text
    qint64 fromFile(qint64 filePosition, int fileNumber);
    qint64 fromLocate();
    Entity& mutableElement(); // raises when nothing was read
    bool rewrite();
    // The copy's edits (macroelementedits.cpp): a text element's string, and a move by an
    // offset. False when the element cannot take them.
    bool setString(const QString& text);
    bool move(Point3 offset);
    basic::Value property(const QString& name) const;
    bool nextComponent();

    QPointer<UstnHost> m_host;
    std::shared_ptr<const MacroLocate> m_locate;
    std::optional<Entity> m_element;
    std::shared_ptr<DesignModel> m_model;
    qint64 m_filePosition = -1;
    int m_fileNumber = 0;
    // The components of the header read, once nextComponent stepped into them.
    std::vector<Entity> m_components;
    std::vector<bool> m_clockwise; // of the components
    size_t m_nextComponent = 0;
    bool m_changeAll = false; // a header written changes its components too
    bool currentRunsClockwise() const;
};

// MbeElementSet: the file positions and numbers of a set of elements (the selection set).
class MacroElementSet : public basic::HostObject
{
public:
    explicit MacroElementSet(UstnHost& host);
    static const QStringList& memberNames();

    basic::Value member(const QString& name) override;
    void setMember(const QString& name, const basic::Value& value) override;
    basic::Value callMethod(const QString& name, basic::Arguments& arguments) override;

private:
    struct Member
    {
        qint64 filePosition = 0;
        int fileNumber = 0;
    };
    basic::Value giveMember(basic::Arguments& arguments, size_t index);

    QPointer<UstnHost> m_host;
    std::vector<Member> m_members;
    size_t m_next = 0;
    bool m_fromSelection = false;
};

} // namespace cadhost::ustn
