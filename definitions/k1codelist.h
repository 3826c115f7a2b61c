#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// The K-1 code list "K1_wykaz.txt" of the program folder: per line a 3-character code in
// characters 1 to 3 and a 3-character page in characters 5 to 7. A missing or unreadable file
// is an empty list: every look-up then answers empty.
class K1CodeList
{
public:
    K1CodeList() = default;
    explicit K1CodeList(const QString& path);

    // The page of the first line whose code is that number; empty when none.
    QString K1CodeToPage(int code) const;
    // The code of the first line whose page is that text; empty when none.
    QString K1PageToCode(const QString& page) const;

private:
    QVector<QPair<QString, QString>> m_lines; // code, page
};
