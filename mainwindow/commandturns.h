#pragma once

#include <functional>

// The person's commands in the program's windows, one at a time. While a command runs, the
// CAD's questions to the person let these windows take clicks and keys (the program waits for
// a placement in the CAD); a command given then starts nothing inside the running one, whose
// drawing state it would overwrite: it runs as soon as the running one has ended. Of the
// commands given meanwhile the last one is kept, the person's latest choice.
class CommandTurns
{
public:
    // Runs the command now when none runs, else after the running one.
    void run(std::function<void()> command);

private:
    bool m_running = false;
    std::function<void()> m_waiting;
};
