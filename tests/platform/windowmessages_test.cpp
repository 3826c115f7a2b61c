/*
 * Checks how messages travel to a window: postMessage and sendCopyData look up the handle in
 * WindowList, write to the transcript, and call the window's owner if it has one. RecordingOwner
 * stands at the far end and keeps what arrives. The remaining tests cover the byte form of copied
 * text and the key codes that belong to typed characters.
 */
#include "platform/seamtestscope.h"
#include "platform/windowlist.h"
#include "platform/windowmessages.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Keeps each call in order of arrival, with the window it was meant for, so one owner can serve
// several windows.
class RecordingOwner : public WindowOwner
{
public:
    void postedMessage(WindowHandle window, const WindowMessage& message) override
    {
        posted.push_back({window, message});
    }
    qintptr copyData(WindowHandle window, WindowHandle sender, quintptr dataId,
                     const QByteArray& data) override
    {
        // Decodes the bytes during the call and keeps the text, so the tests compare strings. The
        // 1 returned below must come out of sendCopyData unchanged.
        copied.push_back({window, sender, dataId, textFromCopyData(data)});
        return 1;
    }

    struct Posted
    {
        WindowHandle window;
        WindowMessage message;
    };
    struct Copied
    {
        WindowHandle window;
        WindowHandle sender;
        quintptr dataId;
        QString text;
    };
    std::vector<Posted> posted;
    std::vector<Copied> copied;
};

} // namespace

TEST(WindowMessages, GoToTheOwnerOfTheWindow)
{
    SeamTestScope seam;
    WindowList& list = WindowList::instance();
    const auto owner = std::make_shared<RecordingOwner>();
    const WindowHandle cad = list.add("ZwCADApplicationWindow", "ZwCAD 2015", owner);
    const WindowHandle plain = list.add("Notepad", "bez nazwy");
    const WindowHandle ours = list.add("TVelmarFrm", "Velmar");

    EXPECT_TRUE(postMessage(cad, WmKeyDown, VkReturn, 0x401C0001));
    EXPECT_TRUE(postMessage(cad, WmChar, 'a', 0x1E0001));
    EXPECT_EQ(sendCopyData(cad, ours, 0, copyDataFromText("(load\"C:/tmp/a.lsp\")\r")), 1);
    EXPECT_TRUE(postMessage(plain, WmUser, 0, 0)) << "a window without owner takes it";
    // Without an owner nobody can answer, so the result is 0, although posting to the same window
    // succeeds.
    EXPECT_EQ(sendCopyData(plain, ours, 0, copyDataFromText("x")), 0);

    ASSERT_EQ(owner->posted.size(), 2u);
    EXPECT_EQ(owner->posted[0].window, cad);
    EXPECT_EQ(owner->posted[0].message.message, WmKeyDown);
    EXPECT_EQ(owner->posted[0].message.wParam, VkReturn);
    EXPECT_EQ(owner->posted[0].message.lParam, 0x401C0001);
    EXPECT_EQ(owner->posted[1].message.wParam, quintptr('a'));
    ASSERT_EQ(owner->copied.size(), 1u);
    EXPECT_EQ(owner->copied[0].sender, ours);
    EXPECT_EQ(owner->copied[0].text, "(load\"C:/tmp/a.lsp\")\r");

    // Messages to the window without an owner are recorded as well. Numbers appear in upper-case
    // hex, so 'a' is 0x61, and copied data is shown as its id and decoded text.
    EXPECT_EQ(seam.transcript().lines(),
              QStringList({
                  "window ZwCADApplicationWindow: WM_KEYDOWN(0xD, 0x401C0001)",
                  "window ZwCADApplicationWindow: WM_CHAR(0x61, 0x1E0001)",
                  "window ZwCADApplicationWindow: WM_COPYDATA(0, \"(load\"C:/tmp/a.lsp\")\r\")",
                  "window Notepad: WM_USER(0x0, 0x0)",
                  "window Notepad: WM_COPYDATA(0, \"x\")",
              }));

    list.remove(cad);
    list.remove(plain);
    list.remove(ours);
    // Posting fails only now that the handle is unknown; a missing owner alone did not make it
    // fail.
    EXPECT_FALSE(postMessage(cad, WmChar, 'a', 0)) << "the window is gone";
    EXPECT_EQ(sendCopyData(cad, ours, 0, copyDataFromText("x")), 0);
    EXPECT_EQ(owner->posted.size(), 2u);

    auto ended = std::make_shared<RecordingOwner>();
    const WindowHandle orphan = list.add("MstnTop", "MicroStation", ended);
    // Dropping the test's pointer has to end the owner, so the list must not keep it alive. The
    // window is still listed, and posting to it still succeeds.
    ended.reset();
    EXPECT_TRUE(postMessage(orphan, WmUser, 0, 0)) << "an owner that ended takes nothing";
    list.remove(orphan);
}

TEST(WindowMessages, CopyDataCarriesUtf16WithItsTerminatingZero)
{
    const QString text = QStringLiteral("(load\"ścieżka\")");
    const QByteArray data = copyDataFromText(text);
    // Two bytes for each UTF-16 unit and two for the zero: 15 characters give 32 bytes.
    EXPECT_EQ(data.size(), 2 * (text.size() + 1));
    EXPECT_EQ(data.right(2), QByteArray(2, '\0'));
    // The length is given because the literal contains a zero byte, at which QByteArray would
    // otherwise stop.
    EXPECT_EQ(data.left(2), QByteArray("(\0", 2)) << "little-endian";
    EXPECT_EQ(textFromCopyData(data), text);

    // An empty text is just the two zero bytes and comes back empty but not null. Null is kept for
    // data without a terminating zero, so callers can tell the two apart.
    EXPECT_EQ(textFromCopyData(copyDataFromText("")), "");
    EXPECT_FALSE(textFromCopyData(copyDataFromText("")).isNull());
    EXPECT_TRUE(textFromCopyData(QByteArray("ab", 2)).isNull()) << "no terminating zero";
    // The units are 'a', zero, 'b'. The zero need not be the last unit; what follows it is
    // ignored.
    EXPECT_EQ(textFromCopyData(QByteArray("a\0\0\0b\0", 6)), "a") << "up to the zero";
}

TEST(WindowMessages, VirtualKeysAndScanCodesOfTypedCharacters)
{
    struct Case
    {
        QChar c;
        quint32 virtualKey;
        quint32 scanCode;
    };
    // Both cases of a letter share one key, and "(" gives 0x39, the key of the digit 9 it is typed
    // with. The letter ą has no key here, so its virtual key is 0.
    const Case cases[] = {
        {'a', 0x41, 0x1E}, {'A', 0x41, 0x1E}, {'0', 0x30, 0x0B},  {'(', 0x39, 0x0A},
        {' ', 0x20, 0x39}, {'"', 0xDE, 0x28}, {'\\', 0xDC, 0x2B}, {QChar(0x0105), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.c).toStdString());
        EXPECT_EQ(virtualKeyOfChar(c.c), c.virtualKey);
        // Uses the result of the first lookup, so a character without a key must pass through as 0
        // and give scan code 0.
        EXPECT_EQ(scanCodeOfVirtualKey(virtualKeyOfChar(c.c)), c.scanCode);
    }
    EXPECT_EQ(scanCodeOfVirtualKey(VkReturn), 0x1Cu);
    EXPECT_EQ(scanCodeOfVirtualKey(VkEscape), 0x01u);
    EXPECT_EQ(scanCodeOfVirtualKey(0x141), 0u) << "no key";
}

TEST(WindowMessages, OneOfOurOwnWidgetsCanBeGivenAnOwner)
{
    SeamTestScope seam;
    QWidget widget;
    const WindowHandle handle = WindowList::instance().addWidget(&widget, "EmbeddedCad");
    postMessage(handle, WmChar, 'a', 1); // no owner yet: nobody takes it
    const auto owner = std::make_shared<RecordingOwner>();
    // An owner can be set on a window already in the list, but messages posted earlier were not
    // kept for it: 'a' is lost and only 'b' arrives.
    WindowList::instance().setOwner(handle, owner);
    EXPECT_TRUE(postMessage(handle, WmChar, 'b', 1));
    // The sender may be 0; the owner is still asked and its 1 comes back.
    EXPECT_EQ(sendCopyData(handle, 0, 0, copyDataFromText("x")), 1);
    ASSERT_EQ(owner->posted.size(), 1u) << "only what came after the owner was set";
    EXPECT_EQ(owner->posted[0].message.wParam, quintptr('b'));
    EXPECT_EQ(WindowList::instance().find(handle)->widget, &widget) << "still our widget";
}
