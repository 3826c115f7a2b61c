// What the harnesses share: the input as text, and a private folder for the parsers that read
// files (the folder lives as long as the harness process).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzing {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return size == 0 ? QByteArray() : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString textOf(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(bytesOf(data, size));
}

// The harness's own folder; also its working folder, so that nothing a parser writes by a
// relative name lands elsewhere.
inline const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QDir::setCurrent(dir.path());
        return dir.path();
    }();
    return path;
}

// Writes the bytes to a file of that name in the harness's folder and gives its path.
inline QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    return path;
}

// The program's coordinate systems (the lines of proj.txt), in the harness's folder, which
// stands for the program's: written at the first call, kept for the process.
inline void provideSystems(const QByteArray& lines)
{
    static const bool done = [&] {
        writeFile(QStringLiteral("proj.txt"), lines);
        qputenv("VELMAR_PROGRAM_DIR", folder().toUtf8());
        return true;
    }();
    (void)done;
}

// The application the widgets and CADs of a harness need, made once, without a display.
inline void guiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const auto application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
}

// A broken promise of the code under test: the fuzzer keeps the input that shows it, and the
// line of the promise is told.
inline void check(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s:%d\n", file, line);
        std::abort();
    }
}

} // namespace fuzzing
