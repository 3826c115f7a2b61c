// The point-list text file: any file reads without failing, and the points read are written
// and read back as the same points (blanks in numbers and codes becoming "_"), no line of what
// was written being skipped.
#include "support/fuzzinput.h"
#include "tools/pointtable/pointlistfile.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    TGeoPntList points;
    const auto collect = [](TGeoPntList& into) {
        return [&into](const QString& number, const QString& code, double x, double y, double h) {
            into.push_back({x, y, h, code, number});
        };
    };
    ReadPointList(bytesOf(data, size), collect(points));
    for (const TGeoPnt& p : points)
        check(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.H));

    int replaced = 0;
    const QByteArray written = PointListText(points, &replaced);
    TGeoPntList back;
    const PointListSkipped skipped = ReadPointList(written, collect(back));
    check(skipped.lines == 0);
    check(back.size() == points.size());
    for (std::size_t i = 0; i < back.size() && i < points.size(); ++i) {
        QString number = points[i].Number, code = points[i].Code;
        for (QString* text : {&number, &code})
            for (QChar& c : *text)
                if (c.isSpace() || c.category() == QChar::Other_Control)
                    c = u'_';
        check(back[i].Number == number && back[i].Code == code);
        // Three decimals are kept.
        const auto kept = [](double read, double wrote) {
            return std::abs(read - wrote) <= 0.0005 + std::abs(wrote) * 1e-12;
        };
        check(kept(back[i].X, points[i].X) && kept(back[i].Y, points[i].Y) && kept(back[i].H, points[i].H));
    }
    return 0;
}
