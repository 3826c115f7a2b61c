/*
 * Checks where the program looks for its folders: environment variables can redirect them, and
 * without a redirect the temp folder must be a directory that only the current user can enter.
 */
#include "platform/specialfolders.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;

TEST(SpecialFolders, EveryFolderCanBeRedirected)
{
    const Sandbox sandbox;
    EXPECT_EQ(specialFolderPath(SpecialFolder::LocalAppData), sandbox.localAppData());
    EXPECT_EQ(programFolder(), sandbox.programFolder());
    EXPECT_EQ(tempFolder(), sandbox.tempFolder());
    // The trailing slash is dropped from the result, so callers can append "/name".
    qputenv("VELMAR_DOCUMENTS_DIR", "/some/docs/");
    EXPECT_EQ(specialFolderPath(SpecialFolder::Documents), "/some/docs");
}

TEST(SpecialFolders, TheTempFolderIsPrivateToTheUser)
{
    // The variable is put back before the first ASSERT, since a failed ASSERT leaves the test at
    // once and would skip restoring it.
    const QByteArray saved = qgetenv("VELMAR_TEMP_DIR");
    qunsetenv("VELMAR_TEMP_DIR");
    const QString folder = tempFolder();
    if (!saved.isEmpty())
        qputenv("VELMAR_TEMP_DIR", saved);
    ASSERT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(folder.startsWith(QDir::tempPath()));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask removes the file type bits; 0700 gives the owner full access and everyone else
    // none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}
