// Why a file failed, told in Polish whatever the system said, for the failures a person meets.

#include "common/fileerrors.h"

#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <stdexcept>

// Each failure is provoked for real, so FileErrorText reads the error state Qt leaves behind after
// a failed open, write or commit.
TEST(FileErrors, TheSystemsReasonsAreToldInPolish)
{
    Sandbox sandbox;
    // This must exist as an ordinary file: the third case uses it as a folder in a path.
    const QString plain = sandbox.writeFile("zwykly.txt", "treść");
    QDir().mkpath(sandbox.root() + "/folder");
    struct Case
    {
        const char* what;
        QString path;
        QIODevice::OpenMode mode;
        QString expected;
    };
    const Case cases[] = {
        {"missing", sandbox.root() + "/brak.txt", QIODevice::ReadOnly, "nie ma takiego pliku ani folderu"},
        {"folder", sandbox.root() + "/folder", QIODevice::WriteOnly, "to jest folder, nie plik"},
        {"file as folder", plain + "/a.txt", QIODevice::WriteOnly, "część ścieżki nie jest folderem"},
        // Even the system's superuser may not make files there.
        {"refused", "/sys/velmar.txt", QIODevice::WriteOnly, "brak uprawnień dostępu do pliku"},
    };
    for (const Case& c : cases) {
        QFile file(c.path);
        // An open that succeeds ends the test here, as there would be no error to tell.
        ASSERT_FALSE(file.open(c.mode)) << c.what;
        EXPECT_EQ(FileErrorText(file), c.expected) << c.what << ": " << file.errorString().toStdString();
    }

    // On Linux this device opens normally and answers writes with ENOSPC, so a full disk needs no
    // preparation.
    QFile full("/dev/full");
    // Unbuffered sends the four bytes straight to the device. Through QFile's buffer the write
    // would be accepted and fail only at the flush.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(full.write("dane", 4), -1);
    EXPECT_EQ(FileErrorText(full), "brak miejsca na dysku") << full.errorString().toStdString();

    // A save refused by the program itself has no system reason: the kind of failure is told.
    QSaveFile cancelled(sandbox.root() + "/porzucony.txt");
    ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
    cancelled.cancelWriting();
    EXPECT_FALSE(cancelled.commit());
    EXPECT_EQ(FileErrorText(cancelled), "błąd zapisu pliku") << cancelled.errorString().toStdString();

    EXPECT_EQ(SystemErrorText(EROFS), "system plików jest tylko do odczytu");
    EXPECT_EQ(SystemErrorText(ENOSPC), "brak miejsca na dysku");
    // A code without a Polish text of its own falls back to its number, taken from the macro
    // because the value belongs to the platform.
    EXPECT_EQ(SystemErrorText(ECHILD), QStringLiteral("błąd systemu nr %1").arg(ECHILD));
}

TEST(FileErrors, BrokenXmlAndFailuresInsideARunAreToldInPolish)
{
    QXmlStreamReader cut("<a><b>");
    // atEnd() also turns true after an error, so the loop ends on a broken document.
    while (!cut.atEnd())
        cut.readNext();
    EXPECT_EQ(XmlErrorText(cut), "plik kończy się przed końcem dokumentu XML");
    QXmlStreamReader crossed("<a><b></a></b>");
    while (!crossed.atEnd())
        crossed.readNext();
    EXPECT_EQ(XmlErrorText(crossed), "plik nie jest poprawnym dokumentem XML");
    QXmlStreamReader own("<a/>");
    // A reason raised by the program's own reading code comes back unchanged, so it must already
    // be in Polish.
    own.raiseError("brak atrybutu gml:id");
    EXPECT_EQ(XmlErrorText(own), "brak atrybutu gml:id");

    EXPECT_EQ(ExceptionText(std::bad_alloc()), "brak pamięci");
    EXPECT_EQ(ExceptionText(std::runtime_error("Zły plik")), "Zły plik");
}
