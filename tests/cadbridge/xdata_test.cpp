/*
 * Tests how attribute texts are written, read and removed on single elements and on the drawing as
 * a whole. start() attaches one of four CAD hosts and opens the operation that the calls run in.
 * Most checks compare two views: what vkGetXData returns and what the drawing itself holds. Raised
 * faults make a chosen automation call fail, which brings the fallbacks into play: AutoLISP for
 * AutoCAD and IntelliCAD, a side file next to the design file for MicroStation.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/attributesidefile.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "common/scripteddialogservice.h"
#include "model/sidefilestore.h"
#include "platform/codepage.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <QFile>

using cadhost::Entity;
using cadhost::Handle;
using platform::AutoValue;

namespace {

// IntelliCad uses the AutoCAD attachment with another identity, while V8 and Connect both count as
// MicroStation in isUstn().
enum class Route { AutoCad, IntelliCad, V8, Connect };

const char* nameOf(Route route)
{
    switch (route) {
    case Route::AutoCad: return "AutoCAD";
    case Route::IntelliCad: return "IntelliCAD";
    case Route::V8: return "MicroStation V8";
    case Route::Connect: return "MicroStation CONNECT";
    }
    return "";
}

const Route kXDataRoutes[] = {Route::AutoCad, Route::IntelliCad, Route::V8, Route::Connect};

// "1000:kod=A;LINK=|1005:2F" from the items of an application.
QString describeGroups(const cadhost::GroupList& items)
{
    QStringList parts;
    for (const cadhost::Group& g : items)
        parts << QString::number(g.code) + u':' + cadhost::groupText(g.value);
    return parts.join(u'|');
}

QString describeParsed(const QString& text)
{
    // Runs the expected text through the program's own parser and prints it in the form of
    // describeGroups(), so that it can be compared with stored(). Codes and values are parallel
    // lists.
    QStringList codes, values;
    vkParseXDataText(text, codes, values);
    QStringList parts;
    for (qsizetype i = 0; i < codes.size(); ++i)
        parts << codes[i] + u':' + values[i];
    return parts.join(u'|');
}

} // namespace

class XDataRoutes : public SymbologyTest
{
protected:
    void TearDown() override
    {
        // The operation ends before the base class takes its part down, the reverse of the order
        // in start().
        link.reset();
        SymbologyTest::TearDown();
    }

    void start(Route route)
    {
        // One test calls this for several routes in turn. The old operation, the old CAD and any
        // raised fault must go first, or they would carry over into the next route.
        link.reset();
        forgetCad();
        seam.faults().clear();
        m_route = route;
        switch (route) {
        case Route::AutoCad: attachAcad(); break;
        case Route::IntelliCad:
            attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
            break;
        case Route::V8:
            startUstn(cadhost::UstnIdentity::v8());
            attachAs(CadKind::Ustn);
            // Without OLE the V8 cases would not go through automation at all.
            ASSERT_TRUE(vkUseOle);
            break;
        case Route::Connect: attachConnect(); break;
        }
        // Comes last, so that the operation begins with the new host already attached.
        link = std::make_unique<CadOperation>();
    }

    // A line drawn in the drawing, and its element object of this link.
    AutoValue addLine(Handle* handle = nullptr)
    {
        const Handle h = drawing().add(Entity::line({0, 0, 0}, {10, 5, 0}));
        if (handle)
            *handle = h;
        AutoValue element;
        // The element is fetched by its handle instead of being taken from the drawing, so the
        // tests hold the same kind of object that the program works with.
        element = vkElementFromHandle(handleOf(h));
        EXPECT_FALSE(element.isNotFound());
        return element;
    }

    QString handleOf(Handle h) const
    {
        // MicroStation gets the handle as a decimal number, the AutoCAD family in cadhost's own
        // text form.
        return isUstn() ? QString::number(h) : cadhost::handleText(h);
    }

    // What the drawing holds for the application on the entity ("-" when nothing).
    QString stored(Handle h, const QString& app = vkXDataAppName) const
    {
        const cadhost::XData* x = drawing().entity(h)->findXData(app);
        return x ? describeGroups(x->items) : QStringLiteral("-");
    }
    QString storedOnDrawing(const QString& app = vkXDataAppName) const
    {
        // Data of the drawing as a whole hangs on model space. It is reached by passing an empty
        // AutoValue as the element.
        for (const cadhost::XData& x : drawing().modelSpace().xdata)
            if (x.application.compare(app, Qt::CaseInsensitive) == 0)
                return describeGroups(x.items);
        return QStringLiteral("-");
    }

    void giveOtherApplicationData(Handle h)
    {
        // Data of a second application, which the program must leave alone. It reads as
        // "1000:cudze|1070:7" in stored().
        drawing().registerApplication(QStringLiteral("INNA"));
        drawing().modify(h, [](Entity& e) {
            e.setXData(QStringLiteral("INNA"), {{1000, QStringLiteral("cudze")}, {1070, qint64(7)}});
        });
    }

    QString read(const AutoValue& element, const QString& app = vkXDataAppName)
    {
        // The marker tells "read, and empty" from "not touched": an element without data must
        // return 1 and replace the marker with an empty text.
        QString text = QStringLiteral("(nic)");
        EXPECT_EQ(vkGetXData(element, app, text), 1);
        return text;
    }

    bool isUstn() const { return m_route == Route::V8 || m_route == Route::Connect; }

    std::unique_ptr<CadOperation> link;

private:
    Route m_route = Route::AutoCad;
};

TEST_F(XDataRoutes, HostileValuesComeBackAsTheyWere)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ");
    // Quotes, backslashes, empty items and brackets would break a careless quoting or splitting of
    // the text. The lengths from 240 to 256 surround the 255 characters that one AutoCAD string
    // group holds. The repeated Polish text has 27 * 40 = 1080 characters and has to be spread
    // over several groups.
    const QStringList values = {
        QStringLiteral("opis=\"cudzysłów \" w środku\";kod=A"),
        QStringLiteral("sciezka=C:\\dane\\plan.dgn;kod=\\"),
        QStringLiteral("a=1;;b=;c=\\\";"),
        QStringLiteral("x=(setq a \"b\") \\\\\" ;(princ)"),
        QStringLiteral("nazwa=") + polish,
        QString(240, u'a'),
        QString(241, u'b'),
        QString(255, u'c'),
        QString(256, u'd'),
        (polish + u';').repeated(40),
        QStringLiteral("kod=A;LINK=2F;opis=x"),
        QStringLiteral("rodzajPunkt=1A|2B;obiekt=3C"),
    };
    for (const Route route : kXDataRoutes) {
        SCOPED_TRACE(nameOf(route));
        start(route);
        Handle h = 0;
        const AutoValue line = addLine(&h);
        // All values go onto the same line one after another, so each write must replace the one
        // before completely. After the 1080 characters comes a short text, and any group left
        // behind would show in stored().
        for (const QString& value : values) {
            EXPECT_EQ(vkSetXData(line, vkXDataAppName, value), 1) << value.toStdString();
            EXPECT_EQ(read(line), value);
            EXPECT_EQ(stored(h), describeParsed(value)) << value.toStdString();
        }
    }
}

TEST_F(XDataRoutes, WhatTheItemsCannotCarryIsRefusedAndTheDataStays)
{
    // A text and whether each family of hosts takes it; isUstn() chooses the column.
    struct Case
    {
        QString text;
        bool acadStores;
        bool ustnStores;
    };
    // Line breaks are refused everywhere. The AutoCAD family also refuses LINK and TEXT values
    // that are not handles, and texts above its limit of about 16 KB for one object: 16000
    // characters fit, 20000 do not.
    const Case cases[] = {
        {QStringLiteral("a=1\nb=2"), false, false},
        {QStringLiteral("a=1\r"), false, false},
        {QStringLiteral("LINK=") + QString(300, u'F'), false, true}, // no handle that long
        {QStringLiteral("TEXT=ab cd"), false, true},                 // not a handle
        {QString(20000, u'x'), false, true}, // more than an AutoCAD object keeps
        {QString(16000, u'x'), true, true},
    };
    for (const Route route : kXDataRoutes) {
        SCOPED_TRACE(nameOf(route));
        start(route);
        Handle h = 0;
        const AutoValue line = addLine(&h);
        for (const Case& c : cases) {
            // Gives every case the same starting value, so a refusal can be told from a partial
            // write: after "a=1\nb=2" the line must still read "kod=A".
            ASSERT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=A")), 1);
            const bool stores = isUstn() ? c.ustnStores : c.acadStores;
            EXPECT_EQ(vkSetXData(line, vkXDataAppName, c.text), stores ? 1 : 0) << c.text.left(20).toStdString();
            EXPECT_EQ(read(line), stores ? c.text : QStringLiteral("kod=A")) << c.text.left(20).toStdString();
        }
    }
}

TEST_F(XDataRoutes, AutoLispStoresWhatAutomationRefuses)
{
    for (const Route route : {Route::AutoCad, Route::IntelliCad}) {
        SCOPED_TRACE(nameOf(route));
        start(route);
        Handle h = 0;
        const AutoValue line = addLine(&h);
        giveOtherApplicationData(h);
        // From here automation cannot write to the line, so a result of 1 can only come from the
        // AutoLISP fallback.
        seam.faults().raise("Line", "SetXData");
        // Quotes, backslashes, brackets and the semicolon, which starts a comment in LISP, must
        // all survive being passed as LISP source. The 300 letters need more than one group.
        for (const QString& value :
             {QStringLiteral("kod=A;LINK=2F;opis=\"a\\b\" (c);d"), QString(300, u'ż')}) {
            EXPECT_EQ(vkSetXData(line, vkXDataAppName, value), 1) << value.toStdString();
            EXPECT_EQ(stored(h), describeParsed(value));
            EXPECT_EQ(read(line), value);
        }
        // A LINK value is kept as a handle, and "zz" is not a hexadecimal number.
        EXPECT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("LINK=zz")), 0)
            << "what the CAD refuses is not reported as stored";
        // Removal has to work through the fallback as well, and must take away only the program's
        // own data.
        EXPECT_EQ(vkSetXData(line, vkXDataAppName, QString()), 1);
        EXPECT_EQ(stored(h), "-");
        EXPECT_EQ(stored(h, "INNA"), "1000:cudze|1070:7");
    }
}

TEST_F(XDataRoutes, AnEmptyTextRemovesTheDataOnEveryRoute)
{
    for (const Route route : kXDataRoutes) {
        SCOPED_TRACE(nameOf(route));
        start(route);
        Handle h = 0;
        const AutoValue line = addLine(&h);
        giveOtherApplicationData(h);
        ASSERT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=A;LINK=2F")), 1);
        EXPECT_EQ(stored(h, "INNA"), "1000:cudze|1070:7") << "writing leaves others' data";

        EXPECT_EQ(vkSetXData(line, vkXDataAppName, QString()), 1);
        EXPECT_EQ(stored(h), "-");
        EXPECT_EQ(read(line), "");
        EXPECT_EQ(vkDeleteXData(line, vkXDataAppName), 1) << "nothing left to remove";
        EXPECT_EQ(stored(h, "INNA"), "1000:cudze|1070:7");

        // The same steps for the drawing as a whole, addressed by an empty AutoValue.
        ASSERT_EQ(vkSetXData(AutoValue(), vkXDataAppName, QStringLiteral("rysunek=1")), 1);
        EXPECT_EQ(storedOnDrawing(), "1000:rysunek=1");
        EXPECT_EQ(read(AutoValue()), "rysunek=1");
        EXPECT_EQ(vkDeleteXData(AutoValue(), vkXDataAppName), 1);
        EXPECT_EQ(storedOnDrawing(), "-");
    }
}

TEST_F(XDataRoutes, AnElementThatWasNotFoundTakesNothing)
{
    for (const Route route : kXDataRoutes) {
        SCOPED_TRACE(nameOf(route));
        start(route);
        // "Not found" is a different state from an empty AutoValue, which stands for the drawing.
        // If the two were mixed up, data meant for a lost element would land on the drawing.
        AutoValue missing;
        missing = vkElementFromHandle(QStringLiteral("7777"));
        ASSERT_TRUE(missing.isNotFound());
        EXPECT_EQ(vkSetXData(missing, vkXDataAppName, QStringLiteral("kod=A")), 0);
        EXPECT_EQ(vkDeleteXData(missing, vkXDataAppName), 0);
        QString text = QStringLiteral("bez zmian");
        EXPECT_EQ(vkGetXData(missing, vkXDataAppName, text), 0);
        EXPECT_EQ(storedOnDrawing(), "-") << "never the drawing's data in its place";
    }
}

TEST_F(XDataRoutes, TheDocumentsDataIsNeverWrittenByAutoLisp)
{
    start(Route::AutoCad);
    // The same kind of fault as for elements, but here the write must simply fail, without a
    // fallback.
    seam.faults().raise("Document", "SetXData");
    EXPECT_EQ(vkSetXData(AutoValue(), vkXDataAppName, QStringLiteral("rysunek=1")), 0);
    EXPECT_EQ(storedOnDrawing(), "-");
    // An AutoLISP attempt would show up as a load among the commands sent to the CAD.
    for (const QString& command : commands())
        EXPECT_FALSE(command.contains("load")) << command.toStdString();
}

TEST_F(XDataRoutes, ForeignDataReadsAsPairs)
{
    start(Route::AutoCad);
    Handle h = 0;
    const AutoValue line = addLine(&h);
    drawing().registerApplication(kForeignXDataAppName);
    drawing().modify(h, [](Entity& e) {
        // The strings between the braces alternate between name and value, so kod, A, nr, 5 reads
        // as "kod=A;nr=5". The braces themselves do not appear in the text.
        e.setXData(kForeignXDataAppName, {{1002, QStringLiteral("{")},
                                          {1000, QStringLiteral("kod")},
                                          {1000, QStringLiteral("A")},
                                          {1000, QStringLiteral("nr")},
                                          {1000, QStringLiteral("5")},
                                          {1002, QStringLiteral("}")}});
    });
    EXPECT_EQ(read(line, kForeignXDataAppName), "kod=A;nr=5");
    EXPECT_EQ(read(line), "") << "no data of ours";
}

TEST_F(XDataRoutes, WithoutAutomationOrForOtherKindsNothingIsDone)
{
    // Attached over DDE there is no automation, so all three calls return 0 and the caller's text
    // keeps its value.
    attachAcadDde();
    QString text = QStringLiteral("bez zmian");
    EXPECT_EQ(vkSetXData(AutoValue(), vkXDataAppName, QStringLiteral("kod=A")), 0);
    EXPECT_EQ(vkGetXData(AutoValue(), vkXDataAppName, text), 0);
    EXPECT_EQ(text, "bez zmian");
    EXPECT_EQ(vkDeleteXData(AutoValue(), vkXDataAppName), 0);
    // Now OLE is switched on but the kind is one without such data, so the kind alone must be
    // enough to refuse.
    vkCadKind = CadKind::TurboCad;
    vkUseOle = true;
    EXPECT_EQ(vkSetXData(AutoValue(), vkXDataAppName, QStringLiteral("kod=A")), 0);
    EXPECT_EQ(vkGetXData(AutoValue(), vkXDataAppName, text), 0);
    EXPECT_EQ(text, "bez zmian");
}

// MicroStation's side file: the program's texts that elements refused.
class XDataSideFile : public XDataRoutes
{
protected:
    void SetUp() override
    {
        start(Route::Connect);
        designFile = sandbox.root() + QStringLiteral("/plan.dgn");
        ustn->newDesignFile(designFile);
        ASSERT_TRUE(QFile::exists(designFile));
        // The operation made in start() began before this design file was opened, so a new one
        // takes its place.
        link = std::make_unique<CadOperation>();
    }

    QString sideFile() const { return designFile + QStringLiteral(".ovb"); }
    std::optional<QString> record(qint32 key) const
    {
        // Read through the store and not through vkGetXData, so the tests see what the file holds
        // whatever the element says. No record gives nullopt, which differs from an empty text.
        const auto store = vkOpenAttributeSideFile(sideFile());
        const auto bytes = store->record(key);
        return bytes ? std::optional(platform::fromCp1250(*bytes)) : std::nullopt;
    }

    QString designFile;
};

TEST_F(XDataSideFile, AnElementThatRefusesTheDataHasItKeptBesideTheDesignFile)
{
    Handle h = 0;
    const AutoValue line = addLine(&h);
    // The host now fails to rewrite the element, so the text cannot stay in the drawing and has to
    // go to the side file.
    seam.faults().raise("Element", "Rewrite");
    const QString text = QStringLiteral("kod=Ż;LINK=12;opis=\"a\\b\"");
    EXPECT_EQ(vkSetXData(line, vkXDataAppName, text), 1);
    EXPECT_EQ(stored(h), "-");
    ASSERT_TRUE(QFile::exists(sideFile()));
    EXPECT_EQ(record(vkSideFileKey(qint64(h))), text);
    EXPECT_EQ(read(line), text);

    EXPECT_EQ(vkSetXData(line, QStringLiteral("INNA"), QStringLiteral("x=1")), 0)
        << "the side file holds the program's own data only";
    // The Cyrillic letter has no place in code page 1250. The write is refused as a whole, and the
    // earlier record stays readable.
    EXPECT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=Я")), 0)
        << "a letter the 8-bit file cannot hold";
    EXPECT_EQ(read(line), text);

    // The model has a fallback too, under a fixed key of its own instead of one made from a
    // handle.
    seam.faults().raise("ModelReference", "SetXData");
    EXPECT_EQ(vkSetXData(AutoValue(), vkXDataAppName, QStringLiteral("rysunek=1")), 1);
    EXPECT_EQ(record(kModelSideFileKey), "rysunek=1");
    EXPECT_EQ(read(AutoValue()), "rysunek=1");
}

TEST_F(XDataSideFile, TheNewerDataWins)
{
    Handle h = 0;
    const AutoValue line = addLine(&h);
    Handle other = 0;
    const AutoValue otherLine = addLine(&other);
    // Written before the fault is raised, so this text is held by the element itself.
    ASSERT_EQ(vkSetXData(otherLine, vkXDataAppName, QStringLiteral("kod=B")), 1);

    seam.faults().raise("Element", "Rewrite");
    ASSERT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=stary")), 1);
    seam.faults().clear();
    EXPECT_EQ(read(otherLine), "kod=B") << "an element without a record keeps its own data";

    // The element accepts data again. The older record must go, or the next read could still
    // return "kod=stary".
    EXPECT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=nowy")), 1);
    EXPECT_EQ(stored(h), "1000:kod=nowy");
    EXPECT_EQ(record(vkSideFileKey(qint64(h))), std::nullopt);
    EXPECT_EQ(read(line), "kod=nowy");

    // Now the other way round: the element still holds "kod=nowy" while the side file gets the
    // later text, and the later one must be read.
    seam.faults().raise("Element", "Rewrite");
    ASSERT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=z pliku")), 1);
    EXPECT_EQ(read(line), "kod=z pliku");
    seam.faults().clear();
    // Data sits in both places at this point, so the removal has to clear both. Clearing only the
    // record would bring "kod=nowy" back.
    EXPECT_EQ(vkDeleteXData(line, vkXDataAppName), 1);
    EXPECT_EQ(record(vkSideFileKey(qint64(h))), std::nullopt);
    EXPECT_EQ(stored(h), "-");
    EXPECT_EQ(read(line), "");
}

TEST_F(XDataSideFile, ADamagedSideFileIsToldOnceAndKept)
{
    // The program's own store, which refuses a damaged file.
    InstallSideFileStore();
    // The opener is shared by the whole process. Resetting it in a destructor also covers the
    // early return of a failed ASSERT.
    const struct Uninstall {
        ~Uninstall() { vkSetAttributeSideFileOpener({}); }
    } uninstall;
    {
        QFile damaged(sideFile());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The length 9 is given because the literal contains zero bytes, and without it QByteArray
        // would stop at the first one.
        damaged.write(QByteArray("kod=A\x05\x01\x00\x00", 9) + QByteArray(4, '\xAB'));
    }
    // Taken after the block above has closed the file, so all its bytes are on disk. The end of
    // the test compares against this copy.
    const QByteArray before = [&] {
        QFile f(sideFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ScriptedDialogService dialogs;
    ScopedDialogService scopedDialogs{dialogs};
    // Just one answer is prepared, for the single warning expected over two failed writes.
    dialogs.answerMessage(mrOk);
    const AutoValue first = addLine();
    const AutoValue second = addLine();
    seam.faults().raise("Element", "Rewrite");
    EXPECT_EQ(vkSetXData(first, vkXDataAppName, QStringLiteral("kod=A")), 0);
    EXPECT_EQ(vkSetXData(second, vkXDataAppName, QStringLiteral("kod=B")), 0);

    ASSERT_EQ(dialogs.asked().size(), 1u) << "told once, not at every element";
    const auto* told = dialogs.last<MessageRequest>();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->type, MsgDlgType::Warning);
    EXPECT_TRUE(told->text.contains(QStringLiteral("nie zostały zapisane")));
    EXPECT_TRUE(told->text.contains(QStringLiteral("plan.dgn.ovb” jest uszkodzony")))
        << told->text.toStdString();
    QFile after(sideFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(XDataSideFile, AnUnsavedDesignFileGetsNone)
{
    // A design file without a name has no place for a side file beside it, so the refused text is
    // lost and the call must return 0.
    ustn->newDesignFile();
    link = std::make_unique<CadOperation>();
    const AutoValue line = addLine();
    seam.faults().raise("Element", "Rewrite");
    EXPECT_EQ(vkSetXData(line, vkXDataAppName, QStringLiteral("kod=A")), 0);
    // sideFile() still gives the path next to the file from SetUp, so this also shows that nothing
    // was written beside the earlier drawing.
    EXPECT_FALSE(QFile::exists(sideFile()));
}
