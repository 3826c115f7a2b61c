/*
 * Turns each character into posted window messages, which the target handles later, in its own
 * time. One pass over the string keeps a single piece of state, the pending prefix, which is used
 * up by the next character.
 */
#include "cadbridge/commands/postkeys.h"

#include "platform/windowmessages.h"

#include <optional>

namespace {

constexpr char16_t kDownOnly = 0;
constexpr char16_t kUpOnly = 1;
constexpr char16_t kFirstPrintable = 32;

constexpr quint32 kRepeatOnce = 1;
constexpr quint32 kPreviousState = 1u << 30;
constexpr quint32 kTransition = 1u << 31;

qintptr keyData(quint32 virtualKey, quint32 flags)
{
    // Repeat count in the low bits, scan code from bit 16, flags on top: scan code 0x1C without
    // flags gives 0x1C0001.
    return qintptr(kRepeatOnce | platform::scanCodeOfVirtualKey(virtualKey) << 16 | flags);
}

// The key that types the character; control characters (Enter, Escape, Tab, Backspace) are
// typed by the key of their own code.
quint32 keyTyping(QChar c)
{
    const quint32 key = platform::virtualKeyOfChar(c);
    // A printable character that no key types gives 0.
    return key != 0 || c.unicode() >= kFirstPrintable ? key : c.unicode();
}

void postChar(platform::WindowHandle window, QChar c)
{
    platform::postMessage(window, platform::WmChar, c.unicode(), keyData(keyTyping(c), 0));
}

} // namespace

void vkPostKeys(platform::WindowHandle window, const QString& keys)
{
    std::optional<char16_t> prefix;
    for (const QChar c : keys) {
        // Read as a prefix only when none is pending, so 0 followed by 1 presses virtual key 1.
        if (!prefix && (c.unicode() == kDownOnly || c.unicode() == kUpOnly)) {
            prefix = c.unicode();
            continue;
        }
        if (!prefix && c.unicode() >= kFirstPrintable) {
            postChar(window, c);
            continue;
        }
        const quint32 virtualKey = c.unicode();
        // An empty prefix differs from both values, so a plain key gets its down and its up.
        if (prefix != kUpOnly)
            platform::postMessage(window, platform::WmKeyDown, virtualKey,
                                  keyData(virtualKey, kPreviousState));
        if (!prefix)
            postChar(window, c);
        if (prefix != kDownOnly)
            platform::postMessage(window, platform::WmKeyUp, virtualKey,
                                  keyData(virtualKey, kPreviousState | kTransition));
        prefix.reset();
    }
}
