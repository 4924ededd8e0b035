// OpenLink and its fallback through the web-page handler, and the texts of its
// result codes.
#include "platform/shell.h"

#include "support/fakedesktop.h"

#include <gtest/gtest.h>

namespace {

// A desktop of our own: .desktop entries in a temporary applications directory,
// a handler table in place of xdg-mime, and a recording starter.
class OpenLinkTest : public testing::Test, protected FakeDesktop {};

TEST_F(OpenLinkTest, OpenLinkUsesTheSchemeHandlerFirst)
{
    AddHandler("x-scheme-handler/mailto", "mail.desktop", "fakemail %u");
    AddHandler("text/html", "browser.desktop", "fakebrowser %u");

    EXPECT_GT(OpenLink(QStringLiteral("mailto:info@example.it"), SW_SHOWNORMAL), 32);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakemail", "mailto:info@example.it"}));
}

TEST_F(OpenLinkTest, FallbackRunsTheWebPageHandlersCommandUpToItsPlaceholder)
{
    struct Case {
        QByteArray exec;
        QStringList expected;
    };
    const QString target = QStringLiteral("www.example.it/a b");
    const Case cases[] = {
        // Options, then a quoted placeholder and more after it.
        {"fakebrowser --profile \"My Profile\" -new-tab \"%u\" --trailing", {"fakebrowser", "--profile", "My Profile", "-new-tab", target}},
        {"fakebrowser -a %U", {"fakebrowser", "-a", target}},
        // No placeholder at all: the target goes at the end.
        {"fakebrowser --new-window", {"fakebrowser", "--new-window", target}},
    };
    for (const Case& c : cases) {
        started.clear();
        AddHandler("text/html", "browser.desktop", c.exec);
        EXPECT_GT(OpenLink(target, SW_SHOWNORMAL), 32) << c.exec.constData();
        ASSERT_EQ(started.size(), 1u) << c.exec.constData();
        EXPECT_EQ(started[0], c.expected) << c.exec.constData();
    }
}

TEST_F(OpenLinkTest, FallbackThatCannotRunReturnsTheShellsCode)
{
    // No web-page handler at all.
    EXPECT_EQ(OpenLink(QStringLiteral("www.example.it"), SW_SHOWNORMAL), shell::kFileNotFound);
    EXPECT_EQ(OpenLink(QStringLiteral("foo:bar"), SW_SHOWNORMAL), shell::kNoAssociation);
    // A web-page handler named, but without its entry.
    handlers["text/html"] = QStringLiteral("gone.desktop");
    EXPECT_EQ(OpenLink(QStringLiteral("foo:bar"), SW_SHOWNORMAL), shell::kNoAssociation);
    EXPECT_TRUE(started.empty());

    // A handler that does not start reports why.
    AddHandler("text/html", "browser.desktop", "fakebrowser %u");
    startError = shell::kAccessDenied;
    EXPECT_EQ(OpenLink(QStringLiteral("www.example.it"), SW_SHOWNORMAL), shell::kAccessDenied);
}

TEST_F(OpenLinkTest, FallbackNeverHandsOverATargetThatReadsAsAnOption)
{
    AddHandler("text/html", "browser.desktop", "fakebrowser %u");
    EXPECT_EQ(OpenLink(QStringLiteral("--gpu-launcher=evil"), SW_SHOWNORMAL), shell::kFileNotFound);
    EXPECT_EQ(OpenLink(QString(), SW_SHOWNORMAL), shell::kFileNotFound);
    EXPECT_TRUE(started.empty());
}

TEST(OpenErrorMessage, ExplainsEveryCodeTheShellReports)
{
    const std::pair<int, const char*> cases[] = {
        {shell::kFileNotFound, "The specified file was not found."},
        {shell::kPathNotFound, "The specified path was not found."},
        {shell::kAccessDenied, "The operating system denied\naccess to the specified file."},
        {shell::kAssocIncomplete, "The filename association is\nincomplete or invalid."},
        {shell::kNoAssociation, "There is no application associated\nwith the given filename extension."},
        // Codes the shell service never reports get the general text.
        {0, "Unknown Error (0) occurred."},
        {7, "Unknown Error (7) occurred."},
        {-1, "Unknown Error (-1) occurred."},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(OpenErrorMessage(code), QString::fromUtf8(message)) << code;
}

} // namespace
