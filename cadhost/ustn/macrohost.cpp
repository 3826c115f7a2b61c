/*
 * Puts the CAD's settings, session data, input and commands within reach of a macro by name. The
 * constructor fills three lookup tables with lambdas: getter and setter pairs per object, methods
 * per object, and free functions. The has… queries look names up in them, and member, setMember,
 * callMethod and call run what is stored. Input goes through shared state: MbeGetInput stores the
 * input that MbeState then reports, while MbeSendLastInput updates the locate and command result.
 * The locate is shared with the MbeElement objects created here, so an element can take up what
 * was found.
 */
#include "cadhost/ustn/macrohost.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/filepositions.h"
#include "cadhost/ustn/macroelement.h"
#include "cadhost/ustn/macroreffile.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include "platform/automationerror.h"

#include <cmath>

namespace cadhost::ustn {

using basic::Argument;
using basic::Arguments;
using basic::BasicError;
using basic::Value;

namespace {

// Errors built here carry CadFailed, which sets a refused value or command apart from the
// IllegalCall, UnknownMember and SubscriptRange errors raised elsewhere for misuse of the language
// itself.
BasicError refused(const QString& message)
{
    return BasicError(basic::CadFailed, message);
}

// The CAD's own refusals become errors the macro's On Error sees.
template<typename F>
decltype(auto) guarded(F&& f)
{
    // The decltype(auto) return type keeps whatever f returns exactly as it is, so a callable
    // returning a reference hands on that reference and not a copy. Callers that fetch the drawing
    // depend on this.
    try {
        return f();
    } catch (const platform::AutomationError& error) {
        // Only the message is carried over. An exception of another type is not caught here and
        // goes on to the caller unchanged.
        throw refused(error.message());
    }
}

// Bounds-checked access for required arguments: index 2 of a two-argument call raises IllegalCall
// rather than reading past the end. Optional arguments are instead tested with a.size() before
// they are indexed directly. The result refers into the argument list, so it can also be assigned
// to as an output.
const Argument& argument(const Arguments& a, size_t i)
{
    if (i >= a.size()) {
        throw BasicError(basic::IllegalCall, QStringLiteral("Brak argumentu"));
    }
    return a[i];
}

QString text(const Arguments& a, size_t i)
{
    return argument(a, i).value().toText();
}

// Lets a function report failure as a return value the macro can test, without raising an error.
Value status(bool success)
{
    return Value::integer(success ? macroSuccess : macroFailure);
}

// The constants of the macro language of this CAD.
const QHash<QString, int>& constants()
{
    // Built once, on the first call, and shared by every host after that. Keys are lower case and
    // matched exactly, so a constant added here in mixed case would not be found under its
    // lower-case name.
    static const QHash<QString, int> values{
        {QStringLiteral("mbe_success"), macroSuccess},
        {QStringLiteral("mbe_elementnotfound"), macroElementNotFound},
        {QStringLiteral("mbe_commandinput"), static_cast<int>(InputType::Command)},
        {QStringLiteral("mbe_resetinput"), static_cast<int>(InputType::Reset)},
        {QStringLiteral("mbe_datapointinput"), static_cast<int>(InputType::DataPoint)},
        {QStringLiteral("mbe_keyininput"), static_cast<int>(InputType::Keyin)},
        {QStringLiteral("mbe_anyinput"), static_cast<int>(InputType::Any)},
        {QStringLiteral("mbe_cellheader"), ElementType::CellHeader},
        {QStringLiteral("mbe_line"), ElementType::Line},
        {QStringLiteral("mbe_linestring"), ElementType::LineString},
        {QStringLiteral("mbe_shape"), ElementType::Shape},
        {QStringLiteral("mbe_textnode"), ElementType::TextNode},
        {QStringLiteral("mbe_curve"), ElementType::Curve},
        {QStringLiteral("mbe_complexstring"), ElementType::ComplexChain},
        {QStringLiteral("mbe_complexshape"), ElementType::ComplexShape},
        {QStringLiteral("mbe_ellipse"), ElementType::Ellipse},
        {QStringLiteral("mbe_arc"), ElementType::Arc},
        {QStringLiteral("mbe_text"), ElementType::Text},
        {QStringLiteral("mbe_bsplinecurve"), ElementType::BsplineCurve},
        {QStringLiteral("mbe_sharedcell"), ElementType::SharedCell},
        {QStringLiteral("mbe_multiline"), ElementType::Multiline},
        // Bits of an element's properties word.
        {QStringLiteral("mbe_viewindprop"), 0x1000},
        {QStringLiteral("mbe_planarprop"), 0x2000},
        {QStringLiteral("mbe_nosnapprop"), 0x4000},
        {QStringLiteral("mbe_normaldraw"), 0},
        {QStringLiteral("mbe_erase"), 1},
        {QStringLiteral("mbe_hilite"), 2},
    };
    return values;
}

} // namespace

MacroHost::MacroHost(UstnHost& host)
    : m_host(host)
{
    // The lambdas stored by these calls capture this or the UstnHost by reference. The UstnHost
    // must therefore outlive this object, and a copy of the tables placed in another MacroHost
    // would still act on this one.
    addSettings();
    addDesignFileInfo();
    addSession();
    addState();
    addFunctions();
    addInputFunctions();
    addReferenceFiles();
}

void MacroHost::addSettings()
{
    // A reference into m_objects: do not add another object to that table while it is in use,
    // because QHash may move its entries when it grows.
    QHash<QString, Member>& s = m_objects[QStringLiteral("mbesettings")];
    UstnHost& h = m_host;
    // Reading gives the one-based place of the active level in the layer list, so index 0 reads as
    // 1. Writing turns the number into decimal text and asks for the level of that name: 12 asks
    // for "12".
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
    // On a V7 the member is not registered at all, so hasMember answers false and reading or
    // writing it raises UnknownMember.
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
    // The check and the call to the host sit in one guarded block, so an AutomationError from
    // either reaches the macro as CadFailed. The weight below works the same way.
    s.insert(QStringLiteral("color"),
             {[&h] { return Value::longValue(h.activeColor()); },
              [&h](const Value& v) { guarded([&] { h.setActiveColor(checkedColor(v.toLong())); }); }});
    s.insert(QStringLiteral("weight"),
             {[&h] { return Value::longValue(h.activeWeight()); },
              [&h](const Value& v) { guarded([&] { h.setActiveWeight(checkedWeight(v.toLong())); }); }});
    s.insert(QStringLiteral("linestyle"),
             {[&h] {
                  // A style with a standard number reads as a Long and any other as its name, so
                  // the type of the value depends on the active style. A macro that always needs
                  // text reads linestylename.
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
    // Makes the member for one positive text measure. The pointer to member picks the field of
    // TextSettings, so height and width share one getter and setter. field and what are captured
    // by value because the stored lambdas outlive this call; what must point to text that lives as
    // long, such as a string literal.
    auto positive = [&h](double TextSettings::*field, const char* what) {
        return Member{[&h, field] { return Value::real(h.settings().text.*field); },
                      [&h, field, what](const Value& v) {
                          const double d = v.toDouble();
                          // Written as a negated comparison so that NaN is refused along with zero
                          // and negative numbers; d <= 0.0 would let NaN through.
                          if (!(d > 0.0)) {
                              throw refused(QStringLiteral("%1 musi być większa od zera")
                                                .arg(QString::fromUtf8(what)));
                          }
                          h.settings().text.*field = d;
                      }};
    };
    // The active angle in radians, counter-clockwise.
    s.insert(QStringLiteral("angle"), {[&h] { return Value::real(h.settings().angle); },
                                       [&h](const Value& v) { h.settings().angle = v.toDouble(); }});
    // 0 primary, 2 construction: the classes the CAD places elements in.
    s.insert(QStringLiteral("class"),
             {[&h] { return Value::longValue(h.settings().elementClass); },
              [&h](const Value& v) {
                  const qint64 c = v.toLong();
                  if (c != 0 && c != 2) {
                      throw refused(QStringLiteral("Nieznana klasa elementów %1").arg(c));
                  }
                  h.settings().elementClass = static_cast<int>(c);
              }});
    // The two locks read as 1 or 0, but any non-zero number written turns them on: after writing
    // -1, the usual True of Basic, the member reads 1.
    s.insert(QStringLiteral("graphgrouplock"),
             {[&h] { return Value::integer(h.settings().graphicGroupLock ? 1 : 0); },
              [&h](const Value& v) { h.settings().graphicGroupLock = v.toLong() != 0; }});
    s.insert(QStringLiteral("snaplock"),
             {[&h] { return Value::integer(h.settings().snapLock ? 1 : 0); },
              [&h](const Value& v) { h.settings().snapLock = v.toLong() != 0; }});
    // The active line style's name ("0".."7" for the standard styles).
    s.insert(QStringLiteral("linestylename"),
             {[&h] { return Value::text(ustnStyleFromLinetype(h.activeLineStyle())); },
              [&h](const Value& v) {
                  const QString style = v.toText();
                  if (!h.setActiveLineStyle(style)) {
                      throw refused(QStringLiteral("Nie ma stylu linii %1").arg(style));
                  }
              }});
    m_methods[QStringLiteral("mbesettings")].insert(
        QStringLiteral("getscale"), [&h](Arguments& a) {
            // The scale comes back through the first argument, as an MbePoint record; the return
            // value is only the status.
            argument(a, 0).assign(macroPoint(h.settings().scale));
            return status(true);
        });
    s.insert(QStringLiteral("textheight"), positive(&TextSettings::height, "Wysokość tekstu"));
    s.insert(QStringLiteral("textwidth"), positive(&TextSettings::width, "Szerokość tekstu"));
    s.insert(QStringLiteral("font"), {[&h] { return Value::longValue(h.settings().text.font); },
                                      [&h](const Value& v) {
                                          const qint64 font = v.toLong();
                                          // The range is tested first and the || stops there, so
                                          // the narrowing cast and setActiveFont only ever see 0
                                          // to 255. A number in range is still refused when
                                          // setActiveFont does not accept it.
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
                  // The number is checked by trying to turn it into an alignment, which keeps the
                  // accepted values in step with that conversion. The setting itself stays a
                  // number.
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
    // An empty second half of the pair makes a member read-only: setMember finds no setter and
    // raises UnknownMember.
    d.insert(QStringLiteral("dgnfilename"), {[&h] {
                 // The lambda needs its explicit return type. Without it the return type would be
                 // deduced as a plain Drawing, and guarded would pass on a value instead of a
                 // reference to the host's drawing.
                 const Drawing& drawing = guarded([&]() -> const Drawing& { return h.drawing(); });
                 return Value::text(drawing.fullName());
             },
                                             {}});
    // Where the next element goes: the file position after the last one.
    d.insert(QStringLiteral("endoffile"), {[&h] {
                 const Drawing& drawing = guarded([&]() -> const Drawing& { return h.drawing(); });
                 return Value::longValue(drawing.modelSpace().count());
             },
                                           {}});
    // Resolution: units of resolution per sub unit, sub units per master unit.
    d.insert(QStringLiteral("uorpersub"),
             {[&h] { return Value::real(h.identity().uorsPerMasterUnit); }, {}});
    // With one sub unit to the master unit, uorpersub times subpermaster gives the units of
    // resolution per master unit, which is the product a macro forms to convert coordinates.
    d.insert(QStringLiteral("subpermaster"), {[] { return Value::real(1.0); }, {}});
    // Design files of this CAD are two-dimensional.
    d.insert(QStringLiteral("dgn3d"), {[] { return Value::integer(0); }, {}});
    // Where the next element written will lie.
    d.insert(QStringLiteral("endoffile"), {[&h] {
                 const Drawing& drawing = guarded([&]() -> const Drawing& { return h.drawing(); });
                 return Value::longValue(FilePositions::of(drawing).endOfFile());
             },
                                           {}});
}

void MacroHost::addSession()
{
    QHash<QString, Member>& s = m_objects[QStringLiteral("mbesession")];
    UstnHost& h = m_host;
    s.insert(QStringLiteral("msversion"), {[&h] { return Value::text(h.identity().version); }, {}});
    s.insert(QStringLiteral("msproduct"),
             {[&h] { return Value::integer(h.identity().productNumber); }, {}});
}

void MacroHost::addState()
{
    QHash<QString, Member>& s = m_objects[QStringLiteral("mbestate")];
    // Reports the input MbeGetInput stored last, after any change of a key-in to a command.
    s.insert(QStringLiteral("inputtype"),
             {[this] { return Value::integer(static_cast<int>(m_input.type)); }, {}});
    // Whether the CAD's messages show while the macro runs.
    s.insert(QStringLiteral("messages"), {[this] { return Value::integer(m_messages); },
                                          [this](const Value& v) { m_messages = v.toInteger(); }});
    // The locate finds whole elements: the component is the header itself. -1: nothing.
    auto located = [this](bool fileNumber) {
        // Each read builds a temporary MbeElement on the shared locate and has it run fromlocate,
        // so the answer follows the current locate and nothing is cached. A negative position
        // becomes -1 for the file number too, and only after a successful read is filenum asked of
        // that same element.
        return Member{[this, fileNumber] {
                          MacroElement element(m_host, m_locate);
                          Arguments none;
                          const qint64 position = element.callMethod(QStringLiteral("fromlocate"),
                                                                     none)
                                                      .toLong();
                          if (position < 0) {
                              return Value::longValue(-1);
                          }
                          return fileNumber ? element.member(QStringLiteral("filenum"))
                                            : Value::longValue(position);
                      },
                      {}};
    };
    // What the last input sent on did: the locate says whether it found an element.
    s.insert(QStringLiteral("cmdresult"), {[this] { return Value::integer(m_commandResult); }, {}});
    s.insert(QStringLiteral("locateheaderfilepos"), located(false));
    s.insert(QStringLiteral("locatecomponentfilepos"), located(false));
    s.insert(QStringLiteral("locatefilenum"), located(true));
    QHash<QString, Function>& m = m_methods[QStringLiteral("mbestate")];
    // getInputDataPoint(point [, view [, screen point]])
    m.insert(QStringLiteral("getinputdatapoint"), [this](Arguments& a) {
        // The arguments are left untouched unless the last input was a data point, so a macro has
        // to test the status before it uses them.
        if (m_input.type != InputType::DataPoint) {
            return status(false);
        }
        argument(a, 0).assign(macroPoint(m_input.point));
        if (a.size() > 1) {
            a[1].assign(Value::integer(m_input.view));
        }
        if (a.size() > 2) {
            a[2].assign(macroPoint(m_input.point));
        }
        return status(true);
    });
    m.insert(QStringLiteral("getinputcommand"), [this](Arguments& a) {
        // Both types are accepted because MbeGetInput may have relabelled a key-in as a command;
        // the typed text is in keyin either way.
        if (m_input.type != InputType::Command && m_input.type != InputType::Keyin) {
            return status(false);
        }
        argument(a, 0).assign(Value::text(m_input.keyin));
        return status(true);
    });
}

void MacroHost::addInputFunctions()
{
    UstnHost& h = m_host;
    // MbeGetInput type, ...: waits for the person's next input of one of the types. A key-in
    // that starts a command comes as a command unless key-ins were asked for; the macro
    // passes it on itself (MbeSendCommand, MbeSendLastInput).
    m_functions.insert(QStringLiteral("mbegetinput"), [this, &h](Arguments& a) {
        std::vector<InputType> accepted;
        for (const Argument& type : a) {
            const int t = type.value().toInteger();
            // Checked before the cast, so that a number outside 1 to 5 never becomes an InputType.
            if (t < 1 || t > 5) {
                throw refused(QStringLiteral("Nieznany rodzaj wejścia %1").arg(t));
            }
            accepted.push_back(static_cast<InputType>(t));
        }
        // A call without arguments waits for input of any type.
        if (accepted.empty()) {
            accepted.push_back(InputType::Any);
        }
        // m_input is assigned only once getInput has returned. If the host refuses, the error
        // leaves the previous input in place.
        m_input = guarded([&] { return h.getInput(accepted); });
        const auto asked = [&accepted](InputType t) {
            return std::find(accepted.begin(), accepted.end(), t) != accepted.end();
        };
        // For example, a macro that asked for commands and resets and is handed a key-in sees
        // inputtype MBE_CommandInput. Had it asked for MBE_KeyinInput or MBE_AnyInput as well, the
        // type would stay a key-in.
        if (m_input.type == InputType::Keyin && !asked(InputType::Keyin) &&
            !asked(InputType::Any)) {
            m_input.type = InputType::Command;
        }
        // The answer is 0 whatever came in; the macro learns the kind and content of the input
        // from MbeState.
        return Value::longValue(0);
    });
    // MbeStartLocate: the person's next data point, sent on, locates an element.
    m_functions.insert(QStringLiteral("mbestartlocate"), [this](Arguments& a) {
        // The options are converted but their values do not steer the locate. The new state is
        // then written into the existing MacroLocate, not put in a new one, so MbeElement objects
        // created earlier see it as well, and what a former locate found is forgotten.
        for (const Argument& option : a) {
            option.value().toLong();
        }
        *m_locate = MacroLocate{true, std::nullopt};
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbesendlastinput"), [this, &h](Arguments&) {
        // Taken from the host and not from m_input, so the relabelling done in MbeGetInput has no
        // effect here.
        const std::optional<CadInput> input = h.lastInput();
        // While a locate is running, a data point is used up by the search and is not sent on to
        // the CAD's tool. started stays true, so the next data point sent this way searches again
        // and replaces found, even with nothing when the point hits no element. Other kinds of
        // input take the path below.
        if (m_locate->started && input && input->type == InputType::DataPoint) {
            m_locate->found = h.locate(input->point);
            m_commandResult = m_locate->found ? macroSuccess : macroElementNotFound;
            return Value::longValue(0);
        }
        m_commandResult = macroSuccess;
        // The result is dropped on purpose: it clears what an earlier input may have left, so that
        // the element taken after sendLastInput belongs to this input. Keep the order take, send,
        // take.
        h.takeToolLocate();
        guarded([&] { h.sendLastInput(); });
        // The point identified an element for the running tool: the locate holds it now.
        if (const auto located = h.takeToolLocate()) {
            // Reached only when the tool identified something. Otherwise found keeps its former
            // value, and an element from an earlier locate can still be read.
            m_locate->found = located;
        }
        return Value::longValue(0);
    });
    // MbeLocateElement filePos, componentFilePos, fileNum, point: the element counts as the
    // one the person identified for the running tool.
    m_functions.insert(QStringLiteral("mbelocateelement"), [&h](Arguments& a) {
        const qint64 position = argument(a, 0).value().toLong();
        // The component, file number and point may be left out: the header of the active file.
        if (a.size() > 1) {
            // The component position is converted but not used further; the element is found by
            // the first argument alone.
            a[1].value().toLong();
        }
        const int fileNumber = a.size() > 2 ? a[2].value().toInteger() : 0;
        if (a.size() > 3) {
            // Called only for its type check: a fourth argument that is not a point raises a type
            // mismatch, and the coordinates themselves are not used.
            pointOfMacroValue(a[3].value());
        }
        const std::shared_ptr<DesignModel> model = modelOfFileNumber(h, fileNumber);
        const Drawing* drawing = model ? model->drawing() : nullptr;
        // A file number without a model, a model without a drawing and a position without an
        // element all end as handle 0. They share one failure status, and the host's identified
        // element is not touched.
        const Handle handle = drawing ? FilePositions::of(*drawing).handleAt(position) : 0;
        if (handle == 0) {
            return status(false);
        }
        h.identify(UstnHost::ElementRef{model, handle});
        return status(true);
    });
}

void MacroHost::addReferenceFiles()
{
    UstnHost& h = m_host;
    m_objects[QStringLiteral("mbereffiles")].insert(
        QStringLiteral("maxreffiles"), {[] { return Value::integer(macroReferenceSlots); }, {}});
    // MbeRefFiles(n): the n-th reference slot, attached or empty.
    m_functions.insert(QStringLiteral("mbereffiles"), [&h](Arguments& a) {
        const qint64 slot = argument(a, 0).value().toLong();
        // Slots count from 1. Slot 0 is refused here because MacroRefFile uses it for an object
        // without a file, as newObject creates it.
        if (slot < 1 || slot > macroReferenceSlots) {
            throw BasicError(basic::SubscriptRange, QStringLiteral("Indeks poza zakresem"));
        }
        return Value::object(std::make_shared<MacroRefFile>(h, static_cast<int>(slot)));
    });
}

void MacroHost::addFunctions()
{
    UstnHost& h = m_host;
    // A command sent ends the locate.
    auto keyin = [this, &h](Arguments& a) {
        const QString command = text(a, 0);
        // Set after the argument has been read, so a call without one raises its error and leaves
        // the locate running. Only started is cleared: the element already found remains readable,
        // while later data points go to the tool again.
        m_locate->started = false;
        h.keyin(command);
        return Value::longValue(0);
    };
    m_functions.insert(QStringLiteral("mbesendcommand"), keyin);
    m_functions.insert(QStringLiteral("mbesendkeyin"), keyin);
    m_functions.insert(QStringLiteral("mbesenddatapoint"), [&h](Arguments& a) {
        const Point3 point = pointOfMacroValue(argument(a, 0).value());
        // Without a second argument the point goes to view 1. Unlike MbeSendLastInput, this call
        // goes straight to the host even while a locate is running.
        const int view = a.size() > 1 ? a[1].value().toInteger() : 1;
        guarded([&] { h.dataPoint(point, view); });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbesendreset"), [&h](Arguments&) {
        guarded([&] { h.resetInput(); });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbestartdefaultcommand"), [this, &h](Arguments&) {
        m_locate->started = false;
        guarded([&] { h.startDefaultCommand(); });
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbecexpressionstring"),
                       [&h](Arguments& a) {
                           const QString expression = text(a, 0);
                           // The conversion to text is inside the guarded block together with the
                           // evaluation, so a refusal in either step becomes a macro error.
                           return Value::text(guarded([&] {
                               return h.cExpressionValue(expression, QString()).toText();
                           }));
                       });
    m_functions.insert(QStringLiteral("mbecexpressionvalue"),
                       [&h](Arguments& a) {
                           const QString expression = text(a, 0);
                           return Value::real(guarded([&] {
                               return h.cExpressionValue(expression, QString()).toDouble();
                           }));
                       });
    m_functions.insert(QStringLiteral("mbegetconfigvar"), [&h](Arguments& a) {
        // A variable the host has no value for reads as empty text and raises no error.
        return Value::text(h.configurationVariable(text(a, 0), true).value_or(QString()));
    });
    // MsgBox text [, type [, title]]: the person confirms the box; only OK boxes (with any icon)
    // are had here, so the answer is OK (1).
    m_functions.insert(QStringLiteral("msgbox"), [&h](Arguments& a) {
        const QString message = text(a, 0);
        const qint64 type = a.size() > 1 ? a[1].value().toLong() : 0;
        // The low three bits of the type choose the buttons and the higher ones the icon. 64 & 7
        // is 0, so an information box is shown; 36 is 32 + 4 and 36 & 7 is 4, so a Yes/No box is
        // refused, since answering OK for it would mislead the macro.
        if ((type & 7) != 0) {
            throw refused(QStringLiteral("Okno komunikatu z przyciskami %1 nie jest obsługiwane")
                              .arg(type & 7));
        }
        h.messageBox(message, a.size() > 2 ? text(a, 2) : QString());
        return Value::integer(1);
    });
    m_functions.insert(QStringLiteral("beep"), [&h](Arguments& a) {
        if (!a.empty()) {
            throw BasicError(basic::IllegalCall, QStringLiteral("Beep nie ma argumentów"));
        }
        h.beep();
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbewritestatus"), [&h](Arguments& a) {
        h.showStatus(a.empty() ? QString() : text(a, 0)); // without a text: cleared
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbewriteprompt"), [&h](Arguments& a) {
        h.showPrompt(a.empty() ? QString() : text(a, 0)); // without a text: cleared
        return Value::longValue(0);
    });
    m_functions.insert(QStringLiteral("mbewritecommand"), [&h](Arguments& a) {
        h.showCommand(a.empty() ? QString() : text(a, 0)); // without a text: cleared
        return Value::longValue(0);
    });
    // MbeSetAppVariable application, variable, value: a variable of an application's tool
    // settings, as the C expressions reach it.
    m_functions.insert(QStringLiteral("mbesetappvariable"), [&h](Arguments& a) {
        // All three arguments are read before the try block, so a missing one still raises
        // IllegalCall instead of turning into a failed status.
        const QString application = text(a, 0);
        const QString variable = text(a, 1);
        const Value value = argument(a, 2).value();
        // A variable the application does not have is a failed status, not a stop.
        try {
            // A Double stays one (a scale factor); the rest are whole numbers.
            h.setCExpressionValue(variable,
                                  value.type() == Value::Type::Double
                                      ? platform::AutoValue(value.toDouble())
                                      : platform::AutoValue(value.toLong()),
                                  application);
        } catch (const platform::AutomationError&) {
            return status(false);
        }
        return status(true);
    });
    // MbeSetScaledAppVar application, variable, value: a distance in master units, kept in
    // units of resolution as the application reads it.
    m_functions.insert(QStringLiteral("mbesetscaledappvar"), [&h](Arguments& a) {
        const QString application = text(a, 0);
        const QString variable = text(a, 1);
        const double value = argument(a, 2).value().toDouble();
        try {
            // llround gives the nearest whole unit, with halves going away from zero. At 10 units
            // of resolution per master unit, 0.25 becomes 2.5 and is stored as 3, and -0.25 is
            // stored as -3. A plain cast would cut both to 2 and -2.
            h.setCExpressionValue(variable, platform::AutoValue(qint64(std::llround(value * h.identity().uorsPerMasterUnit))),
                                  application);
        } catch (const platform::AutomationError&) {
            return status(false);
        }
        return status(true);
    });
    // MbeSendAppMessage application, message: only the text editor takes messages here.
    m_functions.insert(QStringLiteral("mbesendappmessage"), [&h](Arguments& a) {
        const QString application = text(a, 0);
        const QString message = text(a, 1);
        // A V7 is refused even for TEXTEDIT, with the same error as an application that is not
        // loaded.
        if (application.compare(QLatin1String("TEXTEDIT"), Qt::CaseInsensitive) != 0 ||
            h.identity().isV7()) {
            throw refused(QStringLiteral("Aplikacja %1 nie jest załadowana").arg(application));
        }
        // "FirstLine" begins the editor's text anew, "NextLine" adds a line to it.
        const QString firstLine = QStringLiteral("FirstLine ");
        const QString nextLine = QStringLiteral("NextLine ");
        if (message.startsWith(firstLine, Qt::CaseInsensitive)) {
            h.setTextEditor(message.mid(firstLine.size()));
        } else if (message.startsWith(nextLine, Qt::CaseInsensitive)) {
            // "FirstLine A" followed by "NextLine B" leaves "A", a line feed and "B" in the
            // editor. The line feed is added even when the editor holds no text yet.
            h.setTextEditor(h.textEditor() + QLatin1Char('\n') + message.mid(nextLine.size()));
        } else {
            throw refused(QStringLiteral("Aplikacja %1 nie zna komunikatu %2")
                              .arg(application, message.section(QLatin1Char(' '), 0, 0)));
        }
        return status(true);
    });
}

bool MacroHost::hasObject(const QString& object) const
{
    return m_objects.contains(object);
}

// Gives null both for an unknown object and for an unknown member. The pointer leads into
// m_objects and holds only as long as that table is not changed.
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
    // Getters run inside guarded, so one that calls the host directly still reports an
    // AutomationError as CadFailed. Setters get the same cover in setMember.
    return guarded([&] { return m->get(); });
}

void MacroHost::setMember(const QString& object, const QString& member, const Value& value)
{
    const Member* m = findMember(object, member);
    // An unknown member and a read-only one raise the same error; the test for null has to come
    // first because the second test dereferences m.
    if (!m || !m->set) {
        throw BasicError(basic::UnknownMember,
                         QStringLiteral("Składowej %1.%2 nie można zmienić").arg(object, member));
    }
    guarded([&] { m->set(value); });
}

bool MacroHost::hasMethod(const QString& object, const QString& method) const
{
    const auto o = m_methods.constFind(object);
    return o != m_methods.cend() && o->contains(method);
}

Value MacroHost::callMethod(const QString& object, const QString& method, Arguments& arguments)
{
    // Methods not in the table go to the base class, which decides what happens with them. Those
    // found run without a guarded block around them, so a handler that wants CAD refusals turned
    // into macro errors has to use guarded itself.
    if (!hasMethod(object, method)) {
        return basic::MacroHost::callMethod(object, method, arguments);
    }
    return m_methods.value(object).value(method)(arguments);
}

bool MacroHost::hasClass(const QString& type) const
{
    // These names must match the branches of classHasMember and newObject; a class added in one
    // place has to be added in all three.
    return type == QLatin1String("mbeelement") || type == QLatin1String("mbeelementset") ||
           type == QLatin1String("mbereffile");
}

bool MacroHost::classHasMember(const QString& type, const QString& member) const
{
    if (type == QLatin1String("mbeelement")) {
        // The host is passed along because the members of an element depend on the CAD's version:
        // a V7 has no levelName.
        return MacroElement::hasMember(m_host, member);
    }
    if (type == QLatin1String("mbeelementset")) {
        return MacroElementSet::memberNames().contains(member);
    }
    if (type == QLatin1String("mbereffile")) {
        return MacroRefFile::memberNames().contains(member);
    }
    return false;
}

std::shared_ptr<basic::HostObject> MacroHost::newObject(const QString& type)
{
    if (type == QLatin1String("mbeelement")) {
        // The element gets the shared locate itself, not its present content, so an MbeElement
        // created before MbeStartLocate can still read what is found afterwards.
        return std::make_shared<MacroElement>(m_host, m_locate);
    }
    if (type == QLatin1String("mbeelementset")) {
        return std::make_shared<MacroElementSet>(m_host);
    }
    if (type == QLatin1String("mbereffile")) {
        return std::make_shared<MacroRefFile>(m_host, 0); // no slot: no file
    }
    return basic::MacroHost::newObject(type);
}

bool MacroHost::hasFunction(const QString& name) const
{
    return m_functions.contains(name);
}

Value MacroHost::call(const QString& name, Arguments& arguments)
{
    // There is no check for an unknown name: ask hasFunction first, since value would return an
    // empty Function for a missing key.
    return m_functions.value(name)(arguments);
}

std::optional<Value> MacroHost::constant(const QString& name) const
{
    const auto c = constants().constFind(name);
    if (c == constants().cend()) {
        return std::nullopt;
    }
    return Value::integer(*c);
}

std::optional<QStringList> MacroHost::recordFields(const QString& type) const
{
    // The names are the fields a macro can use on a record of that type. An empty optional says
    // that the type is not a record known here, which differs from a record without fields.
    if (type == QLatin1String("mbepoint")) {
        return QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    }
    if (type == QLatin1String("mberange")) {
        return QStringList{QStringLiteral("xlow"),  QStringLiteral("ylow"),
                           QStringLiteral("zlow"),  QStringLiteral("xhigh"),
                           QStringLiteral("yhigh"), QStringLiteral("zhigh")};
    }
    if (type == QLatin1String("mbesetmember")) {
        return QStringList{QStringLiteral("filepos"), QStringLiteral("filenum")};
    }
    return std::nullopt;
}

void MacroHost::print(const QString& text)
{
    // Printed text goes to the same status field as MbeWriteStatus, so the two overwrite each
    // other.
    m_host.showStatus(text);
}

} // namespace cadhost::ustn

