#include "cadhost/ustn/macrohost.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include "platform/automationerror.h"

namespace cadhost::ustn {

using basic::BasicError;
using basic::Value;

namespace {

BasicError refused(const QString& message)
{
    return BasicError(basic::CadFailed, message);
}

// The CAD's own refusals become errors the macro's On Error sees.
template<typename F>
decltype(auto) guarded(F&& f)
{
    try {
        return f();
    } catch (const platform::AutomationError& error) {
        throw refused(error.message());
    }
}

} // namespace

MacroHost::MacroHost(UstnHost& host)
    : m_host(host)
{
    addSettings();
    addDesignFileInfo();
    addSession();
    addFunctions();
}

void MacroHost::addSettings()
{
    QHash<QString, Member>& s = m_objects[QStringLiteral("mbesettings")];
    UstnHost& h = m_host;
    s.insert(QStringLiteral("level"),
             {[&h] {
                  const QString name = h.activeLevel();
                  const int index = h.drawing().layers().indexOf(name);
                  return Value::longValue(index + 1);
              },
              [&h](const Value& v) {
                  const QString number = QString::number(v.toLong());
                  if (!h.setActiveLevel(number)) {
                      throw refused(QStringLiteral("Nie ma poziomu %1").arg(number));
                  }
              }});
    if (!h.identity().isV7()) {
        s.insert(QStringLiteral("levelname"),
                 {[&h] { return Value::text(h.activeLevel()); },
                  [&h](const Value& v) {
                      const QString name = v.toText();
                      if (!h.setActiveLevel(name)) {
                          throw refused(QStringLiteral("Nie ma poziomu %1").arg(name));
                      }
                  }});
    }
    s.insert(QStringLiteral("color"),
             {[&h] { return Value::longValue(h.activeColor()); },
              [&h](const Value& v) { guarded([&] { h.setActiveColor(checkedColor(v.toLong())); }); }});
    s.insert(QStringLiteral("weight"),
             {[&h] { return Value::longValue(h.activeWeight()); },
              [&h](const Value& v) { guarded([&] { h.setActiveWeight(checkedWeight(v.toLong())); }); }});
    s.insert(QStringLiteral("linestyle"),
             {[&h] {
                  const QString style = ustnStyleFromLinetype(h.activeLineStyle());
                  if (const auto n = standardStyleNumber(style)) {
                      return Value::longValue(*n);
                  }
                  return Value::text(style);
              },
              [&h](const Value& v) {
                  const QString style = v.toText();
                  if (!h.setActiveLineStyle(style)) {
                      throw refused(QStringLiteral("Nie ma stylu linii %1").arg(style));
                  }
              }});
    auto positive = [&h](double TextSettings::*field, const char* what) {
        return Member{[&h, field] { return Value::real(h.settings().text.*field); },
                      [&h, field, what](const Value& v) {
                          const double d = v.toDouble();
                          if (!(d > 0.0)) {
                              throw refused(QStringLiteral("%1 musi być większa od zera")
                                                .arg(QString::fromUtf8(what)));
                          }
                          h.settings().text.*field = d;
                      }};
    };
    s.insert(QStringLiteral("textheight"), positive(&TextSettings::height, "Wysokość tekstu"));
    s.insert(QStringLiteral("textwidth"), positive(&TextSettings::width, "Szerokość tekstu"));
    s.insert(QStringLiteral("font"), {[&h] { return Value::longValue(h.settings().text.font); },
                                      [&h](const Value& v) {
                                          const qint64 font = v.toLong();
                                          if (font < 0 || font > 255 ||
                                              !h.setActiveFont(static_cast<int>(font))) {
                                              throw refused(
                                                  QStringLiteral("Nie ma czcionki %1").arg(font));
                                          }
                                      }});
    s.insert(QStringLiteral("textjustification"),
             {[&h] { return Value::longValue(h.settings().text.justification); },
              [&h](const Value& v) {
                  const qint64 j = v.toLong();
                  if (!alignmentFromJustification(static_cast<int>(j))) {
                      throw refused(QStringLiteral("Nieznane wyrównanie tekstu %1").arg(j));
                  }
                  h.settings().text.justification = static_cast<int>(j);
              }});
}

void MacroHost::addDesignFileInfo()
{
    QHash<QString, Member>& d = m_objects[QStringLiteral("mbedgninfo")];
    UstnHost& h = m_host;
    d.insert(QStringLiteral("dgnfilename"), {[&h] {
                 const Drawing& drawing = guarded([&]() -> const Drawing& { return h.drawing(); });
                 return Value::text(drawing.fullName());
             },
                                             {}});
    // Resolution: units of resolution per sub unit, sub units per master unit.
    d.insert(QStringLiteral("uorpersub"),
             {[&h] { return Value::real(h.identity().uorsPerMasterUnit); }, {}});
    d.insert(QStringLiteral("subpermaster"), {[] { return Value::real(1.0); }, {}});
}

void MacroHost::addSession()
{
    QHash<QString, Member>& s = m_objects[QStringLiteral("mbesession")];
    UstnHost& h = m_host;
    s.insert(QStringLiteral("msversion"), {[&h] { return Value::text(h.identity().version); }, {}});
    s.insert(QStringLiteral("msproduct"),
             {[&h] { return Value::integer(h.identity().productNumber); }, {}});
}

void MacroHost::addFunctions()
{
    UstnHost& h = m_host;
    auto text = [](const std::vector<Value>& a, size_t i) {
        if (i >= a.size()) {
            throw BasicError(basic::IllegalCall, QStringLiteral("Brak argumentu"));
        }
        return a[i].toText();
    };
    auto keyin = [&h, text](const std::vector<Value>& a) {
        h.keyin(text(a, 0));
        return Value::longValue(0);
    };
    m_functions.insert(QStringLiteral("mbesendcommand"), keyin);
    m_functions.insert(QStringLiteral("mbesendkeyin"), keyin);
    m_functions.insert(QStringLiteral("mbesenddatapoint"), [&h](const std::vector<Value>& a) {
        if (a.empty() || a[0].type() != Value::Type::Record ||
            a[0].toRecord()->type != QLatin1String("mbepoint")) {
            throw BasicError(basic::TypeMismatch, QStringLiteral("Niezgodność typów"));
        }
        const basic::Record& p = *a[0].toRecord();
        const int view = a.size() > 1 ? a[1].toInteger() : 1;
        guarded([&] {
            h.dataPoint({p.field(QStringLiteral("x"))->toDouble(),
                         p.field(QStringLiteral("y"))->toDouble(),
                         p.field(QStringLiteral("z"))->toDouble()},
                        view);
        });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbesendreset"), [&h](const std::vector<Value>&) {
        guarded([&] { h.resetInput(); });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbestartdefaultcommand"), [&h](const std::vector<Value>&) {
        guarded([&] { h.startDefaultCommand(); });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbecexpressionstring"),
                       [&h, text](const std::vector<Value>& a) {
                           const QString expression = text(a, 0);
                           return Value::text(guarded([&] {
                               return h.cExpressionValue(expression, QString()).toText();
                           }));
                       });
    m_functions.insert(QStringLiteral("mbecexpressionvalue"),
                       [&h, text](const std::vector<Value>& a) {
                           const QString expression = text(a, 0);
                           return Value::real(guarded([&] {
                               return h.cExpressionValue(expression, QString()).toDouble();
                           }));
                       });
    m_functions.insert(QStringLiteral("mbegetconfigvar"), [&h, text](const std::vector<Value>& a) {
        return Value::text(h.configurationVariable(text(a, 0), true).value_or(QString()));
    });
    m_functions.insert(QStringLiteral("mbewritestatus"), [&h, text](const std::vector<Value>& a) {
        h.showStatus(text(a, 0));
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbewriteprompt"), [&h, text](const std::vector<Value>& a) {
        h.showPrompt(text(a, 0));
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbewritecommand"), [&h, text](const std::vector<Value>& a) {
        h.showCommand(text(a, 0));
        return Value::longValue(0);
    });
}

bool MacroHost::hasObject(const QString& object) const
{
    return m_objects.contains(object);
}

const MacroHost::Member* MacroHost::findMember(const QString& object, const QString& member) const
{
    const auto o = m_objects.constFind(object);
    if (o == m_objects.cend()) {
        return nullptr;
    }
    const auto m = o->constFind(member);
    return m == o->cend() ? nullptr : &*m;
}

bool MacroHost::hasMember(const QString& object, const QString& member) const
{
    return findMember(object, member) != nullptr;
}

Value MacroHost::member(const QString& object, const QString& member)
{
    const Member* m = findMember(object, member);
    if (!m) {
        throw BasicError(basic::UnknownMember,
                         QStringLiteral("Obiekt %1 nie ma składowej %2").arg(object, member));
    }
    return guarded([&] { return m->get(); });
}

void MacroHost::setMember(const QString& object, const QString& member, const Value& value)
{
    const Member* m = findMember(object, member);
    if (!m || !m->set) {
        throw BasicError(basic::UnknownMember,
                         QStringLiteral("Składowej %1.%2 nie można zmienić").arg(object, member));
    }
    guarded([&] { m->set(value); });
}

bool MacroHost::hasFunction(const QString& name) const
{
    return m_functions.contains(name);
}

Value MacroHost::call(const QString& name, const std::vector<Value>& arguments)
{
    return m_functions.value(name)(arguments);
}

std::optional<QStringList> MacroHost::recordFields(const QString& type) const
{
    if (type == QLatin1String("mbepoint")) {
        return QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    }
    return std::nullopt;
}

void MacroHost::print(const QString& text)
{
    m_host.showStatus(text);
}

} // namespace cadhost::ustn
