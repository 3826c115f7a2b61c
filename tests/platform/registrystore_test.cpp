/*
 * Checks a registry kept in files, where a value is found by hive, key path and name. Each test
 * works in a Sandbox, whose folder the store must use. Paths and names match in any case, while
 * the same path in another hive is a different key.
 */
#include "platform/registrystore.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RegistryStore, KeysAndNamesIgnoreCaseAndHivesAreApart)
{
    const Sandbox sandbox;
    // Written with a leading backslash and read back without one: both paths mean the same key.
    ASSERT_TRUE(RegistryStore::write(RegistryHive::CurrentUser, "\\SOFTWARE\\Ovra\\Vekto", "Kind",
                                     RegistryStore::dwordValue(12)));
    const auto value = RegistryStore::read(RegistryHive::CurrentUser, "software\\ovra\\VEKTO", "KIND");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(RegistryStore::toText(*value), "12");
    // A value that is not there comes back as an empty optional.
    EXPECT_FALSE(RegistryStore::read(RegistryHive::LocalMachine, "SOFTWARE\\Ovra\\Vekto", "Kind"));

    ASSERT_TRUE(RegistryStore::write(RegistryHive::CurrentUser, "SOFTWARE\\Ovra\\Vekto\\Acad", "Name",
                                     RegistryStore::stringValue(QString::fromUtf8("Łódź"))));
    EXPECT_EQ(RegistryStore::toText(*RegistryStore::read(RegistryHive::CurrentUser,
                                                         "SOFTWARE\\OVRA\\Vekto\\acad", "name")),
              QString::fromUtf8("Łódź"));
    // Lists direct children only, spelled as they were written: Acad lies one level deeper and is
    // left out.
    EXPECT_EQ(RegistryStore::subKeys(RegistryHive::CurrentUser, "Software\\Ovra"),
              QStringList{"Vekto"});
    EXPECT_TRUE(RegistryStore::keyExists(RegistryHive::CurrentUser, "software\\ovra"));

    // Deleting a key takes its subkeys along, so Acad below it is gone too.
    ASSERT_TRUE(RegistryStore::deleteKey(RegistryHive::CurrentUser, "Software\\Ovra\\Vekto"));
    EXPECT_FALSE(RegistryStore::keyExists(RegistryHive::CurrentUser, "Software\\Ovra\\Vekto\\Acad"));
}

TEST(RegistryStore, LivesInTheRedirectedFolder)
{
    const Sandbox sandbox;
    EXPECT_EQ(RegistryStore::folder(), sandbox.registryFolder());
    // The file must have content right after the write, with no separate call to save.
    // LocalMachine values go to machine.reg.
    RegistryStore::write(RegistryHive::LocalMachine, "K", "v", RegistryStore::stringValue("x"));
    EXPECT_FALSE(Sandbox::readFile(sandbox.registryFolder() + "/machine.reg").isEmpty());
}
