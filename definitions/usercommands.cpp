/*
 * Runs the user command of a definition row, which is either raw text for the CAD program or,
 * after a leading "$", a list of keywords. RunUserCommand resolves the scale brackets, then sends
 * the raw text or cuts the list into segments. runSegment offers each segment to platform
 * prefixes, named keywords, parenthesised keywords and whole words, in that order, and stops at
 * the first handler that claims it. A handler claims a keyword it recognises even when unusable
 * arguments keep it from drawing. The drawing itself is left to UserCommandTools, and results are
 * reported through m_state.UserCommandHandled.
 */
#include "definitions/usercommands.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "common/functioncall.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "common/tokenizer.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/cellrules.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionstate.h"
#include "definitions/usercommandtools.h"

#include <algorithm>

namespace {

constexpr int kMaxArgs = 20;
constexpr int kMaxSegments = 1000;

// Factor from millimetres on the printed map to drawing units: with a rescale of 1 and map scale
// 500, one millimetre is 0.5.
double mapMillimetres(const DefinitionState& state)
{
    return state.GlobalRescale * state.MapScale / 1000.0;
}

// A number written with a decimal comma, as "." reads it; nothing when it is none.
std::optional<double> commaNumber(const QString& text)
{
    double value = 0.0;
    QString dotted = text;
    dotted.replace(u',', u'.');
    if (!TryStrToFloatDot(dotted, &value))
        return std::nullopt;
    return value;
}

// The arguments of a parenthesised keyword: its "," are line breaks, so that blanks the
// command quoted stay inside an argument.
QStringList parenthesisedArgs(const QString& rest)
{
    // Every ")" is removed, not just the closing one, so an argument cannot contain a bracket.
    QString text = rest;
    text.remove(u')');
    text.replace(u',', u'\n');
    return Tokenize(text, TokBlankIsText, kMaxArgs);
}

// An empty text or one that is no whole number, such as "2.5", gives the fallback.
int intOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The number formatter rounds to at most this many places either side of the point; the
// measures read the sign of their decimals as a switch of their own.
constexpr int kMaxDecimals = 20;

} // namespace

// Replaces each "[...]" by its variant for the current scale, searching again from the start after
// each replacement. An opening bracket without a closing one gives nothing, so that RunUserCommand
// can refuse the whole command.
std::optional<QString> ExpandScaleBrackets(const QString& command, const DefinitionState& state)
{
    QString text = command;
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[')) {
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            return std::nullopt;
        QString variant = PickScaleVariant(text.mid(open + 1, close - open - 1), state.ScaleIndex);
        // The comma marks map millimetres: at a rescale of 1 and map scale 500, "1,5" becomes
        // 0.75. A variant without a comma, or one that is no number, is inserted as it stands.
        if (variant.contains(u',')) {
            if (const std::optional<double> mm = commaNumber(variant))
                variant = FloatToStrDec(4, *mm * mapMillimetres(state));
        }
        text.replace(open, close - open + 1, variant);
    }
    return text;
}

// The decimal sign chooses the unit: "2.5" is taken as it is, while "2,5" means map millimetres
// and gives 1.25 at a rescale of 1 and map scale 500. Zero arguments or more than two give
// nothing.
std::optional<double> ReadCommandNumber(const QStringList& args, const DefinitionState& state)
{
    if (args.size() == 1) {
        double value = 0.0;
        if (TryStrToFloatDot(args[0], &value))
            return value;
        if (!args[0].contains(u','))
            return std::nullopt;
        const std::optional<double> mm = commaNumber(args[0]);
        if (!mm)
            return std::nullopt;
        return *mm * mapMillimetres(state);
    }
    // A decimal comma has split the number into two arguments: "2" and "5" are joined again to
    // "2.5" and scaled as map millimetres.
    if (args.size() == 2) {
        double value = 0.0;
        if (!TryStrToFloatDot(args[0] + u'.' + args[1], &value))
            return std::nullopt;
        return value * mapMillimetres(state);
    }
    return std::nullopt;
}

// Everything is held by reference, so the table, options, host and tools must outlive this object.
// m_state is the table's own state, and results written there are visible to its other users.
UserCommands::UserCommands(DefinitionTable& table, const ActivationOptions& options,
                           ActivationHost& host, UserCommandTools& tools)
    : m_table(table)
    , m_state(table.state())
    , m_options(options)
    , m_host(host)
    , m_tools(tools)
{
}

void UserCommands::RunUserCommand(const QString& command, int row)
{
    if (command.isEmpty())
        return;
    const std::optional<QString> expanded = ExpandScaleBrackets(command, m_state);
    // Nothing is sent or drawn when a bracket is unclosed, not even the segments before it. The
    // message shows the command as it was written in the definition.
    if (!expanded) {
        m_host.SetStatusText(
            QStringLiteral("Błąd w bazie definicji, w poleceniu użytkownika brak \"]\": %1")
                .arg(command));
        return;
    }
    // Raw text goes to MicroStation only; under another CAD program it has no effect.
    if (!expanded->startsWith(u'$')) {
        if (vkIsMicroStation())
            vkSendCommand(*expanded);
        return;
    }
    QString list = *expanded;
    // Turns the "$" marks into a separator of the tokenizer, so "$SKARPA$ODNOS" gives the segments
    // "SKARPA" and "ODNOS".
    list.replace(u'$', u'|');
    // Blanks separate segments too: a raw command with blanks is written in double quotes.
    for (const QString& segment : Tokenize(list, 0, kMaxSegments))
        runSegment(segment, row);
}

void UserCommands::runSegment(const QString& segment, int row)
{
    // Comes first, so that text meant for the CAD program, with its own brackets and commas, is
    // not parsed as a keyword call.
    if (runPlatformSegment(segment))
        return;
    const FunctionCall call = ParseFunctionCall(segment, kMaxArgs);
    if (runNamedKeyword(call.name, call.args, row))
        return;
    if (runParenthesisedKeyword(segment))
        return;
    // The last handler's answer is not needed: a segment that nobody claims has no effect.
    runWholeSegment(segment);
}

bool UserCommands::runPlatformSegment(const QString& segment)
{
    // A prefix with nothing behind it sends no empty command.
    auto send = [](const QString& text) {
        if (!text.isEmpty())
            vkSendCommand(text);
    };
    auto rest = [&segment](const char* prefix) {
        return segment.mid(qsizetype(qstrlen(prefix)));
    };
    if (segment.startsWith(QLatin1String("USTN("))) {
        if (vkIsMicroStation())
            send(rest("USTN(").remove(u')'));
        // Claimed under other CAD programs too, so the segment is skipped there instead of being
        // tried as a keyword. The other prefixes do the same.
        return true;
    }
    if (segment.startsWith(QLatin1String("CAD("))) {
        if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
            QString text = rest("CAD(");
            // Cuts just the final character, the closing bracket, so that brackets inside the
            // command survive. The other prefixes drop every ")".
            text.chop(1);
            // "#13" stands for Enter and "#34" for a double quote, which the segment list itself
            // uses for quoting.
            send(text.replace(QLatin1String("#13"), QLatin1String("\r"))
                     .replace(QLatin1String("#34"), QLatin1String("\"")));
        }
        return true;
    }
    for (const auto& [prefix, kind] : {std::pair{"ACAD(", CadKind::Acad}, {"ICAD(", CadKind::Icad}}) {
        if (!segment.startsWith(QLatin1String(prefix)))
            continue;
        if (vkCadKind == kind)
            send(rest(prefix).remove(u')').replace(QLatin1String("#13"), QLatin1String("\r")));
        return true;
    }
    return false;
}

// Decimals a definition gives a command, within what the number formatter rounds to; a value
// beyond is told, and the command draws with the nearest one it can.
int UserCommands::boundedDecimals(const char* keyword, int decimals)
{
    // The sign is kept because the measures read it as a switch: 25 becomes 20 and -25 becomes
    // -20.
    const int bounded = std::clamp(decimals, -kMaxDecimals, kMaxDecimals);
    if (bounded != decimals)
        m_host.SetStatusText(
            QStringLiteral("Błąd w bazie definicji: liczba miejsc dziesiętnych %1 w poleceniu "
                           "%2 jest poza zakresem od %3 do %4, użyto %5.")
                .arg(decimals)
                .arg(QLatin1String(keyword))
                .arg(-kMaxDecimals)
                .arg(kMaxDecimals)
                .arg(bounded));
    return bounded;
}

// Each call overwrites the last result, so after a list of several keywords the latest reported
// one stands.
void UserCommands::handled(int result)
{
    m_state.UserCommandHandled = result;
}

// The line picked first receives the attributes; the line picked last is linked to it.
void UserCommands::adoptOn(int result)
{
    // Results other than 1 record no link. Call it directly after the drawing, as the handles are
    // those of the latest picks and a further pick would replace them.
    if (result == 1)
        m_tools.RecordSpecialCommand(m_tools.ToolFirstLineHandle(), vkLastPickHandle);
}

// "inne atrybuty" field 1 as the text mode of the label commands.
int UserCommands::fieldNum(int row) const
{
    const QString field =
        GetToken(m_table.DefinitionCell(QStringLiteral("inne atrybuty"), row), TokBlankIsText, 1);
    // Mode 2 is treated as 1, and an empty or unreadable field as 0. Other numbers pass unchanged,
    // such as the 3 and 4 that the menu import writes.
    const int mode = intOr(field, 0);
    return mode == 2 ? 1 : mode;
}

// Takes its own copy of the arguments, since SKARPAU replaces them with the user's answer.
bool UserCommands::runNamedKeyword(const QString& name, QStringList args, int row)
{
    // Brackets the drawing between the host's begin and end calls. The work stores its result in a
    // local variable, which is reported only after the interaction has ended.
    auto interaction = [this](const auto& work) {
        m_host.BeginCadInteraction(false);
        work();
        m_host.EndCadInteraction(false);
    };
    // Reads the arguments at the time of the call, so it sees the spacing that the dialog has put
    // in place of "?".
    auto number = [&] { return ReadCommandNumber(args, m_state); };

    if (name == u"SKARPAU") {
        if (args.size() == 1 && args[0] == u"?") {
            // A cancelled dialog leaves "0", which fails the test for a positive spacing below, so
            // nothing is drawn.
            if (!OvInputQuery(QStringLiteral("Szrafura skarpy"), QStringLiteral("Rozstaw kresek:"),
                              SlopeSpacingText))
                args = {QStringLiteral("0")};
            else
                args = {SlopeSpacingText};
        }
        const std::optional<double> spacing = number();
        if (spacing && *spacing > 0) {
            int result = 0;
            interaction([&] { result = m_tools.DrawSlope(1, *spacing); });
            handled(result);
            adoptOn(result);
        }
        return true;
    }
    if (name == u"SKARPA") {
        int result = 0;
        // The same tool as SKARPAU, with 0.0 in place of a spacing given by the definition.
        interaction([&] { result = m_tools.DrawSlope(1, 0.0); });
        handled(result);
        adoptOn(result);
        return true;
    }
    const struct
    {
        const char* name;
        int kind;
    } leaders[] = {{"ODNOS", 0}, {"ODNOSD", 1}, {"ODNOSG", 2}};
    // Names are compared whole, so "ODNOS" does not catch "ODNOSD" and the order in the list is
    // free.
    for (const auto& leader : leaders) {
        if (name == QLatin1String(leader.name)) {
            int result = 0;
            interaction([&] { result = m_tools.DrawLeader(leader.kind); });
            handled(result);
            return true;
        }
    }

    // Labels from the coordinate tables: textOnly, kind (0 number, 1 elevation, 2 X),
    // decimals and text mode (-1: field 1 of "inne atrybuty").
    const struct
    {
        const char* name;
        bool textOnly;
        int kind;
        int decimals;
        // -1 leaves the mode to the definition row. "RZEDNE2", for instance, places the elevation
        // alone with 2 decimals in the row's mode, while "RZEDNE2O" fixes mode 1.
        int textMode;
    } labels[] = {
        {"PIKIRZ1O", false, 1, 1, 1}, {"PIKIRZ2O", false, 1, 2, 1}, {"PIKIRZ3O", false, 1, 3, 1},
        {"PIKIRZ1", false, 1, 1, 0},  {"PIKIRZ2", false, 1, 2, 0},  {"PIKIRZ3", false, 1, 3, 0},
        {"PIKINR", false, 0, 0, 0},   {"RZEDNE1O", true, 1, 1, 1},  {"RZEDNE2O", true, 1, 2, 1},
        {"RZEDNE3O", true, 1, 3, 1},  {"RZEDNE1", true, 1, 1, -1},  {"RZEDNE2", true, 1, 2, -1},
        {"RZEDNE3", true, 1, 3, -1},  {"WSPX2", true, 2, 2, -1},    {"NRPUNKTU", true, 0, 0, -1},
    };
    for (const auto& label : labels) {
        if (name != QLatin1String(label.name))
            continue;
        const int textMode = label.textMode < 0 ? fieldNum(row) : label.textMode;
        interaction([&] {
            m_tools.PlaceFromPointTables(row, textMode, label.decimals, label.textOnly,
                                         label.kind);
        });
        return true;
    }

    if (name == u"SIATKA") {
        m_tools.OpenGridGenerator();
        return true;
    }
    if (name == u"D19RKN" || name == u"D19UKR") {
        if (const std::optional<double> value = number())
            handled(name == u"D19RKN" ? m_tools.DrawRailwaySwitchRkn(*value)
                                      : m_tools.DrawRailwaySwitchUkr(*value));
        return true;
    }
    if (name == u"SCHODY" || name == u"SCHODYP") {
        if (const std::optional<double> value = number())
            handled(m_tools.DrawStairs(name == u"SCHODY" ? 0 : 1, *value));
        return true;
    }
    const struct
    {
        const char* name;
        int mode;
        bool second;
    } walls[] = {
        {"SCOPOR", 0, false}, {"SCOPORN", 1, false}, {"SCOPOR2", 0, true}, {"SCOPORN2", 1, true}};
    for (const auto& wall : walls) {
        if (name != QLatin1String(wall.name))
            continue;
        const std::optional<double> value = number();
        // An unreadable, zero or negative value draws nothing and leaves the earlier handled
        // result as it was.
        if (value && *value > 0) {
            const int result = wall.second ? m_tools.DrawRetainingWallHatch2(wall.mode, *value)
                                           : m_tools.DrawRetainingWallHatch(wall.mode, *value);
            handled(result);
            adoptOn(result);
        }
        return true;
    }
    if (name == u"OFFSETCOPY") {
        // The distance is not read by ReadCommandNumber, so no map scale is applied. The second
        // and third arguments may be left out; the last flag is set by a third argument of "1".
        if (!args.isEmpty())
            handled(m_tools.OffsetElement(StrToFloatTolerant(args[0]), args.value(1), true,
                                          args.value(2) == u"1"));
        return true;
    }
    if (name == u"OFFSET") {
        if (args.size() == 1)
            handled(m_tools.OffsetElement(StrToFloatTolerant(args[0]), QString(), false, false));
        return true;
    }
    return false;
}

// Handles keywords whose arguments must keep their blanks: they are split again from the raw
// segment instead of being taken from ParseFunctionCall. A wrong number of arguments still claims
// the segment but draws nothing.
bool UserCommands::runParenthesisedKeyword(const QString& segment)
{
    auto after = [&segment](const char* prefix) -> std::optional<QStringList> {
        // The prefix includes the bracket, so "OPIS(" does not match "OPISPIETROWY(".
        if (!segment.startsWith(QLatin1String(prefix)))
            return std::nullopt;
        return parenthesisedArgs(segment.mid(qsizetype(qstrlen(prefix))));
    };

    if (const auto args = after("OPISPIETROWY(")) {
        if (args->size() == 3) {
            m_tools.DrawMultiStoreyDescription(args->at(0), args->at(1), args->at(2));
            handled(1);
        }
        return true;
    }
    if (const auto args = after("RZEDNAUZBR(")) {
        if (args->size() == 6) {
            m_tools.DescribeConduitElevation(*args);
            handled(1);
        }
        return true;
    }
    if (const auto args = after("OPIS(")) {
        const qsizetype n = args->size();
        if (n >= 2 && n <= 4) {
            // Two arguments mean no look-up (-1), three add the kind and four the decimals.
            // "OPIS(T1,_,1,2)" labels in definition T1 with no attribute, with the elevation to 2
            // decimals; decimals that cannot be read become 2.
            const int kind = n == 2 ? -1 : intOr(args->at(2), 0);
            const int decimals = n == 4 ? boundedDecimals("OPIS(", intOr(args->at(3), 2)) : 0;
            m_tools.PlaceElementDescription(args->at(0), args->at(1), kind, decimals);
            handled(1);
        }
        return true;
    }
    if (const auto args = after("WYPELNIENIEROWU(")) {
        if (args->size() == 3) {
            // The link depends on the tool's result, whereas the command counts as handled in
            // either case.
            adoptOn(m_tools.FillBetweenLines(StrToFloatTolerant(args->at(0)), args->at(1),
                                             args->at(2)));
            handled(1);
        }
        return true;
    }
    if (const auto args = after("WYPELNIENIESLUZY(")) {
        if (args->size() == 1) {
            QString value = args->at(0);
            if (value.contains(u','))
                value = FloatToStrDec(6, StrToFloatTolerant(value) * mapMillimetres(m_state));
            const double spacing = StrToFloatTolerant(value);
            if (spacing > 0) {
                // The spacing has passed the test for a positive value, so the tool receives it
                // negative here; WYPELNIENIEROWU passes its number with the sign as written.
                adoptOn(m_tools.FillBetweenLines(-spacing, QStringLiteral("_"),
                                                 QStringLiteral("_")));
                handled(1);
            }
        }
        return true;
    }
    if (const auto args = after("DWASYMBOLE(")) {
        if (args->size() == 2 || args->size() == 3) {
            m_tools.PlaceTwoSymbols(args->at(0), args->at(1));
            handled(1);
        }
        return true;
    }
    if (const auto args = after("CZOLOWKI(")) {
        // All three arguments are optional: missing ones arrive as empty texts, and missing
        // decimals as 0.
        if (args->size() <= 3)
            handled(m_tools.DrawFrontMeasures(
                args->value(0), args->value(1),
                boundedDecimals("CZOLOWKI(", intOr(args->value(2), 0))));
        return true;
    }
    if (const auto args = after("MIARYORTO(")) {
        // Needs all seven arguments. Unreadable decimals become 2, and each of the other
        // unreadable numbers becomes 0.
        if (args->size() == 7)
            handled(m_tools.DrawOrthogonalMeasures(
                args->at(0), args->at(1), boundedDecimals("MIARYORTO(", intOr(args->at(2), 2)),
                intOr(args->at(3), 0),
                intOr(args->at(4), 0), intOr(args->at(5), 0), intOr(args->at(6), 0)));
        return true;
    }
    if (const auto args = after("SYMBOLENALINII(")) {
        if (args->size() >= 3 && args->size() <= 5) {
            QStringList all = *args;
            // Pads with empty texts so that the tool gets five entries even when the last two are
            // left out.
            while (all.size() < 5)
                all.append(QString());
            handled(m_tools.SymbolsAlongLine(all));
        }
        return true;
    }
    if (const auto args = after("OBRYSZSYMBOLEM(")) {
        // The two numbers are given together or not at all; three arguments draw nothing.
        if (args->size() == 2 || args->size() == 4)
            handled(m_tools.OutlineFillWithSymbols(args->at(0), args->at(1),
                                                   StrToFloatDot(args->value(2)),
                                                   StrToFloatDot(args->value(3))));
        return true;
    }
    return false;
}

// Handles words without arguments, which take what they need from the active definition's cells.
// The comparison is exact, so the list must write them in capitals.
bool UserCommands::runWholeSegment(const QString& segment)
{
    if (segment == u"OPISPRZEW") {
        QString text = m_table.ActiveCell(QStringLiteral("domyślny tekst"));
        // Both tools take the first character of this text, so an empty cell is replaced by a
        // blank to make text[0] valid.
        if (text.isEmpty())
            text = QStringLiteral(" ");
        if (m_options.attributes)
            m_tools.DescribeConduitsFromAttributes(text[0]);
        else
            m_tools.PlaceConduitDescription(text[0]);
        handled(1);
        return true;
    }
    if (segment == u"SYMBOLENAZAL" || segment == u"SYMBOLENAZAL2") {
        const QString symbol = m_table.ActiveCell(QStringLiteral("nazwa symbolu"));
        // Without a symbol name there is nothing to draw, yet the segment counts as recognised.
        if (symbol.isEmpty())
            return true;
        // The rotation base from the options applies to the Acad and Icad kinds only; elsewhere
        // the symbols start from 0.
        const double angle = vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad
                                 ? double(m_options.acBlockRotationBase)
                                 : 0.0;
        // The three factors multiply: a global rescale of 1, a symbol rescale of 2 and a cell
        // scale of 0.5 give 1.
        const double scale = m_state.GlobalRescale * m_state.SymbRescale * m_state.CellScale;
        if (segment == u"SYMBOLENAZAL") {
            m_host.BeginCadInteraction(true);
            handled(m_tools.DrawSymbolsAtPickedBreaks(symbol, angle, scale));
            m_host.EndCadInteraction(false);
        } else {
            handled(m_tools.DrawSymbolsAtLineVertices(symbol, angle, scale,
                                                      QStringLiteral("Wskaż linię:")));
        }
        return true;
    }
    return false;
}
