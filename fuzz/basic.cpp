// BASIC macros: any text compiles or fails with a line, and a run ends within its limits.
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"

#include <cstddef>
#include <cstdint>

namespace {

using cadhost::basic::Value;

// One object "Cad" with a member "n", a call "Send" and a record "Pt": no files, no CAD.
class FuzzHost : public cadhost::basic::MacroHost
{
public:
    bool hasObject(const QString& o) const override { return o == QLatin1String("cad"); }
    bool hasMember(const QString& o, const QString& m) const override
    {
        return o == QLatin1String("cad") && m == QLatin1String("n");
    }
    Value member(const QString&, const QString&) override { return Value::longValue(n); }
    void setMember(const QString&, const QString&, const Value& v) override { n = v.toLong(); }
    bool hasFunction(const QString& name) const override { return name == QLatin1String("send"); }
    Value call(const QString&, cadhost::basic::Arguments& a) override
    {
        if (a.empty()) {
            throw cadhost::basic::BasicError(5, QStringLiteral("brak argumentu"));
        }
        return Value::text(a[0].value().toText());
    }
    std::optional<QStringList> recordFields(const QString& t) const override
    {
        if (t == QLatin1String("pt")) {
            return QStringList{QStringLiteral("x"), QStringLiteral("y")};
        }
        return std::nullopt;
    }
    void print(const QString&) override {}

    qint64 n = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The file statements would reach the disk of the machine that fuzzes.
    if (text.contains(QLatin1String("open"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("kill"), Qt::CaseInsensitive)) {
        return 0;
    }
    FuzzHost host;
    cadhost::basic::MacroLimits limits;
    limits.steps = 20'000;
    limits.milliseconds = 200;
    const cadhost::basic::MacroResult result = cadhost::basic::runMacro(text, host, limits);
    if (!result.ok && result.line < 0) {
        __builtin_trap(); // an error always names a line of the text
    }
    return 0;
}
