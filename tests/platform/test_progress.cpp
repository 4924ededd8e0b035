// The progress of long work: no dialog for work that ends within half a second,
// then a modal dialog that follows the amount done, and Cancel that the work sees.
#include "platform/progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QProgressDialog* ShownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST(Progress, ShowsAfterHalfASecondFollowsTheWorkAndReportsCancel)
{
    {
        Progress progress(nullptr, QStringLiteral("Importing big.csv..."), 2000);
        EXPECT_TRUE(progress.Update(100));
        EXPECT_EQ(ShownDialog(), nullptr) << "quick work shows nothing";

        QTest::qWait(Progress::kShowAfterMs + 100);
        EXPECT_TRUE(progress.Update(1000));
        QProgressDialog* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Importing big.csv..."));
        EXPECT_EQ(dialog->value() * 2, dialog->maximum()) << "half of the work";
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);

        QPushButton* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTest::qWait(Progress::kUpdateEveryMs + 10);
        EXPECT_FALSE(progress.Update(1500)) << "the work is told to stop";
        EXPECT_TRUE(progress.Cancelled());
    }
    EXPECT_EQ(ShownDialog(), nullptr) << "gone with the work";
}

} // namespace
