#pragma once

#include "platform/windowlist.h"

#include <QByteArray>
#include <QString>

namespace platform {

constexpr quint32 WmCopyData = 0x004A;
constexpr quint32 WmKeyDown = 0x0100;
constexpr quint32 WmKeyUp = 0x0101;
constexpr quint32 WmChar = 0x0102;
constexpr quint32 WmUser = 0x0400;

constexpr quint32 VkBack = 0x08;
constexpr quint32 VkTab = 0x09;
constexpr quint32 VkReturn = 0x0D;
constexpr quint32 VkShift = 0x10;
constexpr quint32 VkControl = 0x11;
constexpr quint32 VkEscape = 0x1B;
constexpr quint32 VkSpace = 0x20;

struct WindowMessage
{
    quint32 message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
};

// The program behind windows of the window list (the CAD): it takes what is posted or sent to
// them. What it does not override is ignored.
class WindowOwner
{
public:
    virtual ~WindowOwner() = default;
    virtual void postedMessage(WindowHandle window, const WindowMessage& message);
    // The answer goes back to the sender; 0 means not handled.
    virtual qintptr copyData(WindowHandle window, WindowHandle sender, quintptr dataId,
                             const QByteArray& data);
};

// Messages reach the owner before these return: the CAD behind the seam works synchronously.
// Posting answers whether the window exists; sending answers the owner's result, 0 without one.
bool postMessage(WindowHandle window, quint32 message, quintptr wParam, qintptr lParam);
qintptr sendCopyData(WindowHandle window, WindowHandle sender, quintptr dataId,
                     const QByteArray& data);

// A text as copy data carries it: UTF-16 with its terminating zero, 2 × (characters + 1) bytes.
QByteArray copyDataFromText(const QString& text);
// The text up to its terminating zero; a null string when the data holds none.
QString textFromCopyData(const QByteArray& data);

// The virtual key that types the character on the standard layout, without the shift state;
// 0 when no key types it.
quint32 virtualKeyOfChar(QChar c);
// The keyboard scan code of a virtual key; 0 when it has none.
quint32 scanCodeOfVirtualKey(quint32 virtualKey);

} // namespace platform
