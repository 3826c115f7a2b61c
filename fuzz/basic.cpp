// BASIC macros: any text compiles or fails with a line, and a run ends within its limits.
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"

#include <cstddef>
#include <cstdint>

namespace {

using cadhost::basic::Value;

using cadhost::basic::Arguments;

// An object of the class "Box": a member "v" and a method "fill" that answers through its
// arguments (a value, then an array).
class FuzzBox : public cadhost::basic::HostObject
{
public:
    Value member(const QString&) override { return Value::longValue(v); }
    void setMember(const QString&, const Value& value) override { v = value.toLong(); }
    Value callMethod(const QString&, Arguments& a) override
    {
        if (!a.empty()) {
            a[0].assign(Value::longValue(v));
        }
        if (a.size() > 1) {
            a[1].assignArray({Value::real(1.0), Value::real(2.0)});
        }
        return Value::integer(0);
    }
    qint64 v = 0;
};

// One object "Cad" with a member "n" and a method "get", a class "Box", a constant "CAD_ONE",
// a call "Send" and a record "Pt": no files, no CAD.
class FuzzHost : public cadhost::basic::MacroHost
{
public:
    bool hasMethod(const QString& o, const QString& m) const override
    {
        return o == QLatin1String("cad") && m == QLatin1String("get");
    }
    Value callMethod(const QString&, const QString&, Arguments& a) override
    {
        for (const cadhost::basic::Argument& argument : a) {
            argument.assign(Value::longValue(n));
        }
        return Value::integer(0);
    }
    bool hasClass(const QString& t) const override { return t == QLatin1String("box"); }
    bool classHasMember(const QString& t, const QString& m) const override
    {
        return t == QLatin1String("box") && (m == QLatin1String("v") || m == QLatin1String("fill"));
    }
    std::shared_ptr<cadhost::basic::HostObject> newObject(const QString&) override
    {
        return std::make_shared<FuzzBox>();
    }
    std::optional<Value> constant(const QString& name) const override
    {
        if (name == QLatin1String("cad_one")) {
            return Value::integer(1);
        }
        return std::nullopt;
    }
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
