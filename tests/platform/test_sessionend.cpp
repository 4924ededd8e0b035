// The session's end requests (SIGTERM, SIGHUP) arrive as one Qt signal.
#include "platform/sessionend.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

struct Signal {
    int number;
    const char* name;
};

TEST(SessionEnd, TermAndHangUpRequestTheEnd)
{
    for (const Signal s : {Signal{SIGTERM, "SIGTERM"}, Signal{SIGHUP, "SIGHUP"}}) {
        SessionEnd sessionEnd;
        ASSERT_TRUE(sessionEnd.IsWatchingSignals());
        QSignalSpy requested(&sessionEnd, &SessionEnd::endRequested);

        ASSERT_EQ(std::raise(s.number), 0) << s.name;
        // (QTRY_ macros report to QTest's log, which GoogleTest never reads.)
        ASSERT_TRUE(QTest::qWaitFor([&] { return requested.count() == 1; }, 5000)) << s.name;
        // Signals that arrive before the event loop runs again make one request.
        std::raise(s.number);
        std::raise(s.number);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requested.count() >= 2; }, 5000)) << s.name;
        QTest::qWait(20);
        EXPECT_EQ(requested.count(), 2) << s.name;
    }
}

TEST(SessionEnd, RestoresThePreviousHandlers)
{
    struct sigaction before {};
    ::sigaction(SIGTERM, nullptr, &before);
    {
        SessionEnd sessionEnd;
        struct sigaction during {};
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        SessionEnd second;  // one watcher at a time
        EXPECT_FALSE(second.IsWatchingSignals());
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

} // namespace
