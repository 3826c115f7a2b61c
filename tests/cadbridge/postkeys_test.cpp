/*
 * Checks which window messages vkPostKeys sends for a string of keys. Each case posts its string
 * to a registered window and compares the recorded messages, in order, with the expected ones.
 */
#include "cadbridge/commands/postkeys.h"
#include "platform/seamtestscope.h"
#include "platform/windowlist.h"

#include <gtest/gtest.h>

TEST(PostKeys, TextAndKeysReachTheWindowAsTheKeyboardTypesThem)
{
    struct Case
    {
        const char* what;
        QString keys;
        QStringList messages;
    };
    // In the second number the low word is the repeat count 1 and the scan code starts at bit 16,
    // so 0x1E0001 is one press of key 0x1E. Bit 30 marks a key that was down before and bit 31 a
    // release: 0x401C0001 and 0xC01C0001 differ in bit 31 alone.
    const Case cases[] = {
        {"printable characters: their character with the scan code of their key",
         QStringLiteral("a;A"),
         {"WM_CHAR(0x61, 0x1E0001)", "WM_CHAR(0x3B, 0x270001)", "WM_CHAR(0x41, 0x1E0001)"}},
        {"Enter: key down, its character, key up",
         QStringLiteral("\r"),
         {"WM_KEYDOWN(0xD, 0x401C0001)", "WM_CHAR(0xD, 0x1C0001)", "WM_KEYUP(0xD, 0xC01C0001)"}},
        {"Escape",
         QString(QChar(0x1B)),
         {"WM_KEYDOWN(0x1B, 0x40010001)", "WM_CHAR(0x1B, 0x10001)", "WM_KEYUP(0x1B, 0xC0010001)"}},
        {"0 before a key: only down; 1: only up, and the prefix is not typed",
         QString(QChar(0)) + QChar(0x11) + u'x' + QChar(1) + QChar(0x11),
         {"WM_KEYDOWN(0x11, 0x401D0001)", "WM_CHAR(0x78, 0x2D0001)", "WM_KEYUP(0x11, 0xC01D0001)"}},
        {"after a prefix a printable character is a virtual key",
         QString(QChar(0)) + u'A',
         {"WM_KEYDOWN(0x41, 0x401E0001)"}},
    };
    platform::WindowList& list = platform::WindowList::instance();
    const platform::WindowHandle cad = list.add("ZwCADApplicationWindow", "ZWCAD 2020");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A scope for each case keeps the transcript to the messages of that case.
        const platform::SeamTestScope seam;
        vkPostKeys(cad, c.keys);
        QStringList messages = seam.transcript().texts(platform::SeamChannel::Window);
        EXPECT_EQ(messages, c.messages);
    }
    // The window list is one shared instance, so the entry is taken out again for the tests that
    // follow.
    list.remove(cad);
}
