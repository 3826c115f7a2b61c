/*
 * Delivers window messages as direct calls: the window is looked up, the message is written to the
 * transcript, and its owner is called before the function returns. Recording comes first, so
 * messages an owner sends in reply are listed after the one that caused them. A message to an
 * unlisted window is neither recorded nor delivered. The remaining functions turn text into copy
 * data and back, and find virtual keys and scan codes in two tables.
 */
#include "platform/windowmessages.h"

#include "platform/transcript.h"

#include <QtEndian>

#include <array>
#include <utility>

namespace platform {
namespace {

// Virtual key and scan code of the keys that type ASCII text, unshifted and shifted.
struct Key
{
    const char* chars; // unshifted, then shifted
    quint32 virtualKey;
    quint32 scanCode;
};

constexpr std::array<Key, 47> kKeys = {{
    {"1!", 0x31, 0x02},  {"2@", 0x32, 0x03}, {"3#", 0x33, 0x04},  {"4$", 0x34, 0x05},
    {"5%", 0x35, 0x06},  {"6^", 0x36, 0x07}, {"7&", 0x37, 0x08},  {"8*", 0x38, 0x09},
    {"9(", 0x39, 0x0A},  {"0)", 0x30, 0x0B}, {"-_", 0xBD, 0x0C},  {"=+", 0xBB, 0x0D},
    {"qQ", 0x51, 0x10},  {"wW", 0x57, 0x11}, {"eE", 0x45, 0x12},  {"rR", 0x52, 0x13},
    {"tT", 0x54, 0x14},  {"yY", 0x59, 0x15}, {"uU", 0x55, 0x16},  {"iI", 0x49, 0x17},
    {"oO", 0x4F, 0x18},  {"pP", 0x50, 0x19}, {"[{", 0xDB, 0x1A},  {"]}", 0xDD, 0x1B},
    {"aA", 0x41, 0x1E},  {"sS", 0x53, 0x1F}, {"dD", 0x44, 0x20},  {"fF", 0x46, 0x21},
    {"gG", 0x47, 0x22},  {"hH", 0x48, 0x23}, {"jJ", 0x4A, 0x24},  {"kK", 0x4B, 0x25},
    {"lL", 0x4C, 0x26},  {";:", 0xBA, 0x27}, {"'\"", 0xDE, 0x28}, {"`~", 0xC0, 0x29},
    {"\\|", 0xDC, 0x2B}, {"zZ", 0x5A, 0x2C}, {"xX", 0x58, 0x2D},  {"cC", 0x43, 0x2E},
    {"vV", 0x56, 0x2F},  {"bB", 0x42, 0x30}, {"nN", 0x4E, 0x31},  {"mM", 0x4D, 0x32},
    {",<", 0xBC, 0x33},  {".>", 0xBE, 0x34}, {"/?", 0xBF, 0x35},
}};

// These keys have no character pair, so they stand apart from kKeys; virtualKeyOfChar treats the
// space by itself and finds none of the others.
constexpr std::array<std::pair<quint32, quint32>, 7> kControlKeys = {{
    {VkBack, 0x0E},
    {VkTab, 0x0F},
    {VkReturn, 0x1C},
    {VkShift, 0x2A},
    {VkControl, 0x1D},
    {VkEscape, 0x01},
    {VkSpace, 0x39},
}};

QString messageName(quint32 message)
{
    switch (message) {
    case WmKeyDown: return QStringLiteral("WM_KEYDOWN");
    case WmKeyUp: return QStringLiteral("WM_KEYUP");
    case WmChar: return QStringLiteral("WM_CHAR");
    case WmUser: return QStringLiteral("WM_USER");
    // Other numbers are padded to four lower-case hex digits, so 0x4A is shown as "0x004a".
    default: return QStringLiteral("0x%1").arg(message, 4, 16, QLatin1Char('0'));
    }
}

QString hex(quint64 value)
{
    // Just the digits are raised to upper case, which keeps the prefix: 255 gives "0xFF".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

void record(WindowHandle window, const QString& text)
{
    Transcript& transcript = Transcript::instance();
    if (!transcript.isRecording())
        return;
    const TopLevelWindow* w = WindowList::instance().find(window);
    transcript.record(SeamChannel::Window, w ? w->className : hex(window), text);
}

} // namespace

void WindowOwner::postedMessage(WindowHandle, const WindowMessage&) {}

qintptr WindowOwner::copyData(WindowHandle, WindowHandle, quintptr, const QByteArray&)
{
    return 0;
}

bool postMessage(WindowHandle window, quint32 message, quintptr wParam, qintptr lParam)
{
    const TopLevelWindow* w = WindowList::instance().find(window);
    if (!w)
        return false;
    record(
        window,
        QStringLiteral("%1(%2, %3)").arg(messageName(message), hex(wParam), hex(quint64(lParam))));
    // The lock keeps the owner alive during the call. The entry pointer is not used after it,
    // since an owner may change the window list. A window whose owner is gone still counts as
    // posted to.
    if (const std::shared_ptr<WindowOwner> owner = w->owner.lock())
        owner->postedMessage(window, {message, wParam, lParam});
    return true;
}

qintptr sendCopyData(WindowHandle window, WindowHandle sender, quintptr dataId,
                     const QByteArray& data)
{
    const TopLevelWindow* w = WindowList::instance().find(window);
    if (!w)
        return 0;
    const QString text = textFromCopyData(data);
    // The text is filled in last, so a "%1" inside it is not taken for a placeholder. Data without
    // a terminating zero is shown by its size, such as "3 bytes".
    record(window, QStringLiteral("WM_COPYDATA(%1, %2)")
                       .arg(dataId)
                       .arg(text.isNull() ? QStringLiteral("%1 bytes").arg(data.size())
                                          : QLatin1Char('"') + text + QLatin1Char('"')));
    const std::shared_ptr<WindowOwner> owner = w->owner.lock();
    return owner ? owner->copyData(window, sender, dataId, data) : 0;
}

QByteArray copyDataFromText(const QString& text)
{
    // The zero fill supplies the terminator: "Ab" becomes the bytes 41 00 62 00 00 00.
    QByteArray data((text.size() + 1) * 2, '\0');
    qToLittleEndian<char16_t>(text.utf16(), text.size(), data.data());
    return data;
}

QString textFromCopyData(const QByteArray& data)
{
    // An odd last byte is ignored, so 5 bytes are searched as 2 units.
    const qsizetype units = data.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        if (qFromLittleEndian<char16_t>(data.constData() + 2 * i) == 0) {
            // Data that starts with a zero unit must give an empty string, because sendCopyData
            // takes a null one to mean that there was no text.
            QString text = QStringLiteral(""); // empty, not null
            text.resize(i);
            qFromLittleEndian<char16_t>(data.constData(), i, text.data());
            return text;
        }
    }
    return QString();
}

quint32 virtualKeyOfChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ')
        return VkSpace;
    for (const Key& key : kKeys) {
        // Both characters of a key give the same code: "a" and "A" give 0x41, and "!" gives 0x31
        // like "1".
        if (u == char16_t(key.chars[0]) || u == char16_t(key.chars[1]))
            return key.virtualKey;
    }
    return 0;
}

quint32 scanCodeOfVirtualKey(quint32 virtualKey)
{
    for (const Key& key : kKeys) {
        if (key.virtualKey == virtualKey)
            return key.scanCode;
    }
    // Reached for keys outside the character table: VkReturn, for example, gives 0x1C.
    for (const auto& [vk, scanCode] : kControlKeys) {
        if (vk == virtualKey)
            return scanCode;
    }
    return 0;
}

} // namespace platform
