// BASIC macros: any text compiles or fails with a line and a message, a run ends within its
// limits, and what a macro writes to a file it reads back. The file statements reach only the
// harness's folder.
#include "cadbridge/commands/escaping.h"
#include "cadhost/basic/basicerror.h"
#include "cadhost/basic/basichost.h"
#include "cadhost/basic/basicinterpreter.h"
#include "platform/codepage.h"
#include "support/fuzzinput.h"

#include <algorithm>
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
        sent = a[0].value().toText();
        return Value::text(sent);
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
    QString sent; // the last text given to Send
};

cadhost::basic::MacroLimits limits()
{
    cadhost::basic::MacroLimits l;
    l.steps = 20'000;
    l.milliseconds = 200;
    l.fileFolder = fuzzing::folder();
    return l;
}

// A line the code page holds whole, without control characters.
bool plainLine(const QString& line)
{
    return platform::fitsCp1250(line) &&
           std::none_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 32; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    const QString text = textOf(data, size);
    FuzzHost host;
    const cadhost::basic::MacroResult result = cadhost::basic::runMacro(text, host, limits());
    // An error always names a line of the text and says what went wrong.
    check(result.ok || (result.line >= 0 && !result.message.isEmpty()));

    // The first line of the input, printed to a file and read back, is the same text.
    const QString line = text.section(u'\n', 0, 0);
    if (plainLine(line)) {
        FuzzHost reader;
        const QString macro =
            QStringLiteral("Sub Main\nOpen \"rt.txt\" For Output As #1\nPrint #1, %1\nClose #1\n"
                           "Open \"rt.txt\" For Input As #1\nLine Input #1, t$\nClose #1\n"
                           "Send t$\nEnd Sub\n")
                .arg(vkBasicString(line));
        const cadhost::basic::MacroResult back = cadhost::basic::runMacro(macro, reader, limits());
        check(back.ok && reader.sent == line);
    }
    return 0;
}
