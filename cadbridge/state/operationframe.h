#pragma once

// The frame of every bridge operation: make sure a CAD kind is chosen, open the link when it is
// not open, work in the branch of the connected kind, and close the link again only when this
// operation opened it. Operations nest freely: an inner one finds the link open and leaves it.
//
//     int vkSomething()
//     {
//         const CadOperation operation; // vkEnsureInitialized + vkConnect, vkDisconnect at the end
//         switch (vkCadKind) {
//         case CadKind::Acad: ...; return vkDone;
//         default: return vkNotSupported;
//         }
//     }

// When no kind is chosen yet: runs vkInitialize and closes the link if that left it open.
void vkEnsureInitialized();
// Opens the link; true only when this call opened it (the caller then closes it). With no kind
// chosen it answers what vkInitialize answers.
bool vkConnect();
// Closes the link: drops the automation objects of the document (fetched again at the next
// connection, so the bridge always works on the CAD's current document) or frees the DDE
// conversation.
void vkDisconnect();
// vkDisconnect, then vkConnect (before each key-in sent over DDE).
bool vkReconnect();
// Frees the bridge window and every link object; at shutdown and when the program's CAD work
// ends. The bridge window is null afterwards.
void vkReleaseCadLink();

// One operation's use of the link, closed at the end of the scope when it was opened here.
class CadOperation
{
public:
    enum class Start {
        EnsureInitialized, // the usual frame
        ConnectOnly,       // for operations that let vkConnect initialise when needed
    };

    explicit CadOperation(Start start = Start::EnsureInitialized);
    ~CadOperation();
    CadOperation(const CadOperation&) = delete;
    CadOperation& operator=(const CadOperation&) = delete;

    bool opened() const { return m_opened; }

private:
    bool m_opened;
};
