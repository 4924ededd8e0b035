// CLinkLabel's colours, cursor, tooltip, size and click, and the warning it shows
// when a link fails.
#include "app/linklabel.h"

#include "platform/messagebox.h"
#include "platform/shell.h"
#include "support/fakedesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A desktop of our own: .desktop entries in a temporary applications directory,
// a handler table in place of xdg-mime, a recording starter, and a message-box hook.
class LinkTest : public testing::Test, protected FakeDesktop {
protected:
    LinkTest()
    {
        // The hook answers OK at once, so no real box waits for a user, and it keeps the request
        // for the test to check.
        msgbox::SetTestHook([this](const msgbox::Request& request) {
            boxes.push_back(request);
            return msgbox::IDOK;
        });
    }
    // The hook captures this, so it is removed before the fixture and its boxes vector are gone.
    ~LinkTest() override { msgbox::SetTestHook({}); }

    std::vector<msgbox::Request> boxes;
};

// --- CLinkLabel -------------------------------------------------------------

// A dialog-like parent with one link label at (10, 20), shown on screen.
class LinkLabelTest : public LinkTest {
protected:
    // Sets the text, geometry and target first and calls PreSubclassWindow last, because that call
    // fits the label to its text within the rectangle it has by then. The parent owns the label,
    // so tests do not delete it.
    CLinkLabel* MakeLabel(const QString& text, const QString& target = {})
    {
        m_parent.resize(300, 120);
        auto* label = new CLinkLabel(text, &m_parent);
        label->setGeometry(10, 20, 200, 40);
        // Without a target SetTarget is not called at all, which leaves the label to take its
        // target from the text.
        if (!target.isEmpty())
            label->SetTarget(target);
        label->PreSubclassWindow();
        m_parent.show();
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
        return label;
    }

    // True when some row of the label holds a run of colour across most of the
    // text's width: the underline, drawn in the text colour.
    static bool HasUnderlineIn(CLinkLabel& label, const QColor& colour)
    {
        const QImage image = label.grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            // Counts the matching pixels of the whole row; they need not be adjacent, so gaps in
            // the underline do not matter.
            for (int x = 0; x < image.width(); ++x)
                run += QColor(image.pixel(x, y)) == colour ? 1 : 0;
            // Whole-number form of at least 80 percent: an image 100 pixels wide needs 80 matching
            // pixels, since 80 * 10 = 100 * 8. Glyph strokes alone leave too much background in a
            // row to reach that.
            if (run * 10 >= image.width() * 8)
                return true;
        }
        return false;
    }

    // Destroyed before the LinkTest base, so the labels are gone by the time the message-box hook
    // is removed.
    QWidget m_parent;
};

TEST_F(LinkLabelTest, TextAndTargetFillEachOtherIn)
{
    CLinkLabel* textOnly = MakeLabel(QStringLiteral("https://example.it"));
    EXPECT_EQ(textOnly->Target(), QStringLiteral("https://example.it"));
    EXPECT_EQ(textOnly->toolTip(), QStringLiteral("https://example.it"));

    CLinkLabel* targetOnly = MakeLabel(QString(), QStringLiteral("mailto:a@b.it"));
    EXPECT_EQ(targetOnly->text(), QStringLiteral("mailto:a@b.it"));

    CLinkLabel* both = MakeLabel(QStringLiteral("Write to us"), QStringLiteral("mailto:a@b.it"));
    EXPECT_EQ(both->text(), QStringLiteral("Write to us"));
    EXPECT_TRUE(both->font().underline());
    EXPECT_EQ(both->cursor().shape(), Qt::PointingHandCursor);

    // A later SetTarget must refresh the tooltip too, not just the first one.
    both->SetTarget(QStringLiteral("mailto:c@d.it"));
    EXPECT_EQ(both->toolTip(), QStringLiteral("mailto:c@d.it"));
}

TEST_F(LinkLabelTest, HoverTurnsTheLinkOrangeAndLeavingTurnsItBack)
{
    CLinkLabel* label = MakeLabel(QStringLiteral("Pelmora credits"));
    EXPECT_EQ(label->TextColor(), QColor(0, 0, 238));
    EXPECT_TRUE(HasUnderlineIn(*label, QColor(0, 0, 238)));
    EXPECT_FALSE(HasUnderlineIn(*label, QColor(255, 92, 0)));

    // The label's geometry is in the parent's coordinates, which is what a move sent to the parent
    // needs.
    QTest::mouseMove(&m_parent, label->geometry().center());
    // Hover changes arrive through events, so QTRY_VERIFY keeps the event loop running until the
    // state changes or its time is up.
    QTRY_VERIFY(label->IsHot());
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(HasUnderlineIn(*label, QColor(255, 92, 0)));

    // This point lies inside the 300 x 120 parent but outside the label, which reaches at most to
    // x 209 and y 59.
    QTest::mouseMove(&m_parent, QPoint(290, 110));
    QTRY_VERIFY(!label->IsHot());
    EXPECT_TRUE(HasUnderlineIn(*label, QColor(0, 0, 238)));
}

TEST_F(LinkLabelTest, ClickOpensTheTargetAndMarksItVisited)
{
    AddHandler("x-scheme-handler/https", "browser.desktop", "fakebrowser %u");
    CLinkLabel* label = MakeLabel(QStringLiteral("https://example.it"));

    QTest::mouseMove(&m_parent, label->geometry().center());
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    // Stops the test here if nothing was started, since started[0] would then read past the end.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakebrowser", "https://example.it"}));
    EXPECT_TRUE(label->IsVisited());
    EXPECT_TRUE(boxes.empty());
    // The pointer has to leave before the visited colour is checked, because a hot label has a
    // colour of its own.
    QTest::mouseMove(&m_parent, QPoint(290, 110));
    QTRY_VERIFY(!label->IsHot());
    EXPECT_TRUE(HasUnderlineIn(*label, QColor(85, 26, 139)));
}

TEST_F(LinkLabelTest, FailedClickWarnsAndForgetsTheVisit)
{
    // No handler is registered for the foo scheme in this test, so the click is bound to fail.
    CLinkLabel* label = MakeLabel(QStringLiteral("Site"), QStringLiteral("foo:bar"));
    // Marked as visited beforehand, so that the check below proves the failure cleared the mark
    // and does not just see its initial value.
    label->MarkVisited(true);

    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Unable to open hyperlink:\n\nThere is no application associated\n"
                                            "with the given filename extension."));
    EXPECT_EQ(boxes[0].flags, msgbox::MB_OK | msgbox::MB_ICONWARNING);
    EXPECT_FALSE(label->IsVisited());
    EXPECT_EQ(label->Target(), QStringLiteral("foo:bar"));
    EXPECT_TRUE(HasUnderlineIn(*label, QColor(0, 0, 238)));

    // A second error code is passed in directly, as the click above only yields the missing
    // association. Its box is the last one recorded.
    label->ShowOpenError(shell::kAccessDenied);
    EXPECT_EQ(boxes.back().text,
              QStringLiteral("Unable to open hyperlink:\n\nThe operating system denied\naccess to the specified file."));
}

TEST_F(LinkLabelTest, PressOutsideOrReleaseOutsideIsNoClick)
{
    // The handler is registered so that an empty started list means no click was seen, not that
    // the link could not be opened.
    AddHandler("x-scheme-handler/https", "browser.desktop", "fakebrowser %u");
    CLinkLabel* label = MakeLabel(QStringLiteral("https://example.it"));
    QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
    // The point is relative to the label, so (-5, -5) is above and to the left of it.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
    QTest::mouseClick(label, Qt::RightButton, {}, label->rect().center());
    EXPECT_TRUE(started.empty());
}

TEST_F(LinkLabelTest, FitsItselfToItsTextByAlignment)
{
    struct Case {
        Qt::Alignment alignment;
        const char* name;
    };
    for (const Case c : {Case{Qt::AlignLeft | Qt::AlignTop, "top left"}, Case{Qt::AlignHCenter | Qt::AlignTop, "centred"},
                         Case{Qt::AlignRight | Qt::AlignTop, "right"}, Case{Qt::AlignLeft | Qt::AlignVCenter, "v-centred"}}) {
        auto* label = new CLinkLabel(QStringLiteral("Credits line"), &m_parent);
        label->setAlignment(c.alignment);
        label->setGeometry(10, 20, 200, 40);
        // Shrinks the 200 x 40 rectangle to the size of the text; the alignment decides which edge
        // or centre stays where it was.
        label->PreSubclassWindow();
        // The font is read after PreSubclassWindow, so the text is measured with the font the
        // label ends up with.
        QFont underlined = label->font();
        const QSize text = QFontMetrics(underlined).size(0, QStringLiteral("Credits line"));
        const QRect r = label->geometry();

        EXPECT_EQ(r.width(), text.width()) << c.name;
        // A text 80 pixels wide would start at 10 + (200 - 80) / 2 = 70 when centred. On the right
        // the edge stays at 209, because QRect::right() is left + width - 1, here 10 + 200 - 1.
        if (c.alignment & Qt::AlignHCenter)
            EXPECT_EQ(r.left(), 10 + (200 - text.width()) / 2) << c.name;
        else if (c.alignment & Qt::AlignRight)
            EXPECT_EQ(r.right(), 209) << c.name;
        else
            EXPECT_EQ(r.left(), 10) << c.name;
        // A text 16 pixels high would start at 20 + (40 - 16) / 2 = 32. The other cases keep the
        // top at 20 and compare the height as well.
        if (c.alignment & Qt::AlignVCenter)
            EXPECT_EQ(r.top(), 20 + (40 - text.height()) / 2) << c.name;
        else
            EXPECT_EQ(r, QRect(r.left(), 20, text.width(), text.height())) << c.name;
        // Deleting the label also takes it out of the parent's children, so the parent does not
        // delete it a second time.
        delete label;
    }
}

TEST_F(LinkLabelTest, CreditLineOfTheAboutBoxMailsItsAddress)
{
    AddHandler("x-scheme-handler/mailto", "mail.desktop", "fakemail --compose %u");
    // As the About box binds it: attach, give the mailto target, ask for its own
    // cursor (which it does not have).
    CLinkLabel* label = MakeLabel(QStringLiteral("Pelmora by Tarnwick"));
    // MakeLabel has already bound the label with its text as the target, so this call has to
    // replace that target.
    label->SetTarget(QStringLiteral("mailto:pelmora@tarnwick.example"));
    // A null cursor must leave the pointing hand in place.
    label->SetHandCursor(nullptr);

    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->toolTip(), QStringLiteral("mailto:pelmora@tarnwick.example"));
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{"fakemail", "--compose", "mailto:pelmora@tarnwick.example"}));
    EXPECT_TRUE(label->IsVisited());
}

} // namespace
