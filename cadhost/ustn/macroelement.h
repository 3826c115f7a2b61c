#pragma once

#include "cadhost/basic/basichost.h"
#include "cadhost/drawing/geometry.h"
#include "cadhost/ustn/designmodel.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

namespace cadhost::ustn {

class UstnHost;

// What the calls of a macro answer: MBE_Success, or a failure.
constexpr int macroSuccess = 0;
constexpr int macroFailure = -1;

// MbePoint records.
basic::Value macroPoint(Point3 point);
Point3 pointOfMacroValue(const basic::Value& value); // type mismatch for anything else

// A file number of a macro: 0 the active design file, n its n-th reference.
std::shared_ptr<DesignModel> modelOfFileNumber(const UstnHost& host, int fileNumber);
int fileNumberOfModel(const UstnHost& host, const std::shared_ptr<DesignModel>& model);

// MbeElement: a copy of one element of a design file, read by its file position (the
// element's place in the file, counted in elements: each is one long) and file number.
class MacroElement : public basic::HostObject
{
public:
    explicit MacroElement(UstnHost& host);
    static const QStringList& memberNames();

    basic::Value member(const QString& name) override;
    void setMember(const QString& name, const basic::Value& value) override;
    basic::Value callMethod(const QString& name, basic::Arguments& arguments) override;

private:
    UstnHost& host() const;
    const Entity& element() const; // raises when nothing was read
    qint64 fromFile(qint64 filePosition, int fileNumber);

    QPointer<UstnHost> m_host;
    std::optional<Entity> m_element;
    std::shared_ptr<DesignModel> m_model;
    qint64 m_filePosition = -1;
    int m_fileNumber = 0;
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
};

} // namespace cadhost::ustn
