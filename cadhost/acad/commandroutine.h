#pragma once

#include "cadhost/acad/prompt.h"

#include <coroutine>
#include <exception>
#include <utility>

namespace cadhost {

// A command as the command line runs it: a coroutine that stops at each prompt
// (co_await ask(prompt)) until an answer comes, from typed text, from LISP or from the
// person. So a command can wait across calls (LISP's command function returns while the
// command still asks) and the command line decides where each answer comes from. Ending a
// routine early (Esc) destroys it: what it holds is released as at any scope exit.
class CommandRoutine
{
public:
    struct promise_type
    {
        Prompt prompt;
        Reply reply;
        std::exception_ptr error;

        CommandRoutine get_return_object()
        {
            return CommandRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    CommandRoutine() = default;
    CommandRoutine(CommandRoutine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, {}))
    {
    }
    CommandRoutine& operator=(CommandRoutine&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    CommandRoutine(const CommandRoutine&) = delete;
    CommandRoutine& operator=(const CommandRoutine&) = delete;
    ~CommandRoutine() { reset(); }

    bool isValid() const { return bool(m_handle); }
    bool isDone() const { return !m_handle || m_handle.done(); }
    // Runs to the first prompt.
    void start() { m_handle.resume(); }
    const Prompt& prompt() const { return m_handle.promise().prompt; }
    // Answers the prompt and runs to the next one (or the end).
    void answer(Reply reply)
    {
        m_handle.promise().reply = std::move(reply);
        m_handle.resume();
    }
    // What the routine raised, rethrown; nothing when it did not.
    void rethrowError() const
    {
        if (m_handle && m_handle.promise().error) {
            std::rethrow_exception(m_handle.promise().error);
        }
    }
    void reset()
    {
        if (m_handle) {
            std::exchange(m_handle, {}).destroy();
        }
    }

private:
    explicit CommandRoutine(Handle handle)
        : m_handle(handle)
    {
    }

    Handle m_handle;
};

// co_await ask(prompt) inside a command: the answer, already checked against the prompt.
// GCC 12 mishandles braced lists and ?: temporaries inside a co_await expression: build such
// parts of a prompt in a statement before it (see keywords()).
struct AskPrompt
{
    Prompt prompt;
    CommandRoutine::Handle routine;

    bool await_ready() const noexcept { return false; }
    void await_suspend(CommandRoutine::Handle handle)
    {
        routine = handle;
        handle.promise().prompt = std::move(prompt);
    }
    Reply await_resume() { return std::move(routine.promise().reply); }
};

inline AskPrompt ask(Prompt prompt)
{
    return AskPrompt{std::move(prompt), {}};
}

} // namespace cadhost
