#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace cadhost::basic {

// The files a macro has open, by number (#1 ...). Texts are written and read in the CAD's
// 8-bit code page (a file read is UTF-8 only with a BOM). Every file still open is closed when the
// macro ends, as the CAD does.
class MacroFiles
{
public:
    enum class Mode { Output, Append, Input };

    MacroFiles() = default;
    ~MacroFiles();
    MacroFiles(const MacroFiles&) = delete;
    MacroFiles& operator=(const MacroFiles&) = delete;

    void open(int number, const QString& path, Mode mode);
    void close(int number);
    void closeAll();
    void write(int number, const QString& text);
    // The column where the next character goes (for the "," zones of Print).
    int column(int number) const;
    QString readLine(int number);
    // The next field of Input #: a quoted text, or what stands up to a comma or line end.
    // `quoted` tells which.
    QString readField(int number, bool* quoted = nullptr);
    bool atEnd(int number) const;

private:
    struct Channel
    {
        QFile file;
        Mode mode = Mode::Output;
        QStringList lines; // of an input file
        int line = 0;
        qsizetype offset = 0; // within the line, for Input #
        int column = 0;
    };
    Channel& channel(int number, bool forInput);
    const Channel* find(int number) const;

    std::map<int, std::unique_ptr<Channel>> m_channels;
};

} // namespace cadhost::basic
