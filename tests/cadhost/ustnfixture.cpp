/*
 * Builds and tears down the emulated CAD the tests drive, and writes the small design files and
 * the cell library they load. The constructor hands the scripted user to the host before the
 * automation object is fetched. Both restart and the destructor drop that object before the host
 * it came from.
 */
#include "tests/cadhost/ustnfixture.h"

#include "cadhost/dxf/dxffile.h"

#include "platform/activeobjects.h"

using platform::AutoValue;

UstnTest::UstnTest()
{
    user.setStrict(true);
    user.setFailureHandler([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    host = std::make_unique<cadhost::ustn::UstnHost>();
    host->setUserInput(&user);
    app = platform::ActiveObjects::instance().getActiveObject("MicroStationDGN.Application");
}

void UstnTest::restart(cadhost::ustn::UstnIdentity identity)
{
    // The reference goes first, so that it does not outlive the host it points into. The new host
    // gets the same user, with its strictness and queued input as they stand.
    app = AutoValue();
    host.reset();
    host = std::make_unique<cadhost::ustn::UstnHost>(std::move(identity));
    host->setUserInput(&user);
    if (host->identity().automation)
        app = platform::ActiveObjects::instance().getActiveObject("MicroStationDGN.Application");
}

UstnTest::~UstnTest()
{
    app = AutoValue();
    host.reset();
}

AutoValue UstnTest::read(AutoValue object, const QString& path)
{
    for (const QString& member : path.split(QLatin1Char('.'))) {
        object = object.get(member);
    }
    return object;
}

QString UstnTest::writeCellLibrary() const
{
    cadhost::Drawing library;
    library.addBlock("DRZEWO");
    library.add(cadhost::Entity::circle({0, 0, 0}, 1.0), "DRZEWO");
    library.add(cadhost::Entity::line({0, -1, 0}, {0, -3, 0}), "DRZEWO");
    library.addBlock("SLUP");
    library.add(cadhost::Entity::point({0, 0, 0}), "SLUP");
    // The library is saved in DXF form, whatever its extension says.
    const QString path = sandbox.root() + "/komorki.cel";
    EXPECT_TRUE(cadhost::saveDxf(library, path).ok);
    return path;
}

AutoValue point(double x, double y, double z)
{
    return AutoValue::point(x, y, z);
}

QString writeDesignFile(const QString& path, const cadhost::Entity& entity)
{
    cadhost::Drawing drawing;
    drawing.add(entity);
    EXPECT_TRUE(cadhost::saveDxf(drawing, path).ok);
    return path;
}
