/*
 * Checks what becomes of an automation call that the CAD rejects: a busy answer is tried again
 * after 99 ms until the call succeeds or the time limit passes, while an outright refusal or a
 * failure ends it at once. The seam injects the rejections and records the waits on its clock, and
 * the filter registered with CallRetry decides whether to try again.
 */
#include "fakecad.h"

#include "platform/seamtestscope.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace std::chrono_literals;
using Kind = AutomationError::Kind;

namespace {

struct RetryCase
{
    const char* name;
    Kind rejection;
    int times; // -1: for ever
    Milliseconds timeLimit;
    std::optional<Kind> failure; // nullopt: the call succeeds
    // Also the number of waits expected, one for each retry.
    int retries;
};

} // namespace

TEST(CallRetry, RetriesBusyCallsAfter99msAndFailsOtherRejections)
{
    // A RetryLater that outlasts the limit reaches the caller as CallRejected. The 21 rejections
    // of the second case take 21 * 99 = 2079 ms of waiting, within the default limit, so that call
    // succeeds.
    const RetryCase cases[] = {
        {"retry later twice", Kind::RetryLater, 2, BusyCallRetry::kDefaultTimeLimit, std::nullopt,
         2},
        {"busy for two seconds", Kind::RetryLater, 21, BusyCallRetry::kDefaultTimeLimit,
         std::nullopt, 21},
        {"rejected outright", Kind::CallRejected, 1, BusyCallRetry::kDefaultTimeLimit,
         Kind::CallRejected, 0},
        {"failed", Kind::Failed, 1, BusyCallRetry::kDefaultTimeLimit, Kind::Failed, 0},
        // Retries at 0, 99, ... 990 ms; the rejection at 1089 ms is past the limit.
        {"busy past the time limit", Kind::RetryLater, -1, 1000ms, Kind::CallRejected, 11},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scope for each case: the waits and transcript lines are counted exactly below, so
        // none may be left from the case before.
        SeamTestScope seam;
        CallRetry::instance().registerMessageFilter(std::make_shared<BusyCallRetry>(c.timeLimit));
        const AutoValue document(std::make_shared<fakecad::Document>());
        seam.faults().raise("Document", "GetVariable", c.rejection, c.times);

        std::optional<Kind> failure;
        try {
            EXPECT_EQ(document.call("GetVariable", {"CMDACTIVE"}), AutoValue(0));
        } catch (const AutomationError& error) {
            failure = error.kind();
        }
        EXPECT_EQ(failure, c.failure);
        // The constructor takes a count and a value: so many waits of 99 ms, or an empty list for
        // a case that must not wait.
        EXPECT_EQ(seam.clock().sleeps(), std::vector<Milliseconds>(c.retries, 99ms));
        EXPECT_EQ(seam.transcript().texts(SeamChannel::Automation).size(), 1)
            << "retries are one call";
    }
}

TEST(CallRetry, WithoutAFilterABusyCallFailsAtOnce)
{
    SeamTestScope seam;
    CallRetry::instance().revokeMessageFilter();
    const AutoValue document(std::make_shared<fakecad::Document>());
    // A single rejection, used up by the first call, which is why the call at the end succeeds.
    seam.faults().retryLater("Document", "GetVariable", 1);
    try {
        document.call("GetVariable", {"CMDACTIVE"});
        FAIL() << "no error";
    } catch (const AutomationError& error) {
        // The caller sees CallRejected and not the RetryLater that was injected.
        EXPECT_EQ(error.kind(), Kind::CallRejected);
    }
    EXPECT_TRUE(seam.clock().sleeps().empty());
    EXPECT_EQ(document.call("GetVariable", {"CMDACTIVE"}), AutoValue(0)) << "the CAD is free again";
}

TEST(CallRetry, PolicyOfTheBusyCallFilter)
{
    BusyCallRetry filter;
    // The result is the wait in milliseconds, or -1 to give up. The limit itself is already too
    // late: 59999 ms still retries and 60000 ms does not. An outright rejection gives up even at 0
    // ms.
    EXPECT_EQ(filter.retryRejectedCall(0ms, RejectType::RetryLater), 99);
    EXPECT_EQ(filter.retryRejectedCall(59999ms, RejectType::RetryLater), 99);
    EXPECT_EQ(filter.retryRejectedCall(60000ms, RejectType::RetryLater), -1);
    EXPECT_EQ(filter.retryRejectedCall(0ms, RejectType::Rejected), -1);
}
