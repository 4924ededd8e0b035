// What a screen reader hears of the main window, the property sheet and the
// About box: every button, pane and field has a name without its mnemonic, the
// contact list is a named table, the link reads as a link to its target, and a
// cell tip is a tooltip, not a window.
#include "app/aboutdlg.h"
#include "app/linklabel.h"
#include "app/mainframe.h"
#include "app/pelmoraapp.h"
#include "gridlist/gridtipwnd.h"
#include "support/apptesthelpers.h"
#include "view/contactlistctrl.h"
#include "view/pelmoraview.h"
#include "view/personpropsheet.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Asks Qt's accessibility layer for the name, role and actions that assistive software would
// receive, without a screen reader running. The helpers turn a widget into its reported name and
// judge whether that name can be spoken. The toolbar, status bar and contact list are examined
// inside a fully started application, while the property sheet, About box and cell tip are built
// alone and never shown. Where widgets are found by walking a tree, a minimum count or a list of
// expected names keeps an empty result from passing.
QString NameOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    // An object without an interface gives an empty string, which ExpectSpeakable then reports as
    // a missing name.
    return iface ? iface->text(QAccessible::Name) : QString();
}

// A name a reader can speak: present, without a mnemonic marker or a shortcut tail.
void ExpectSpeakable(const QString& name, const QString& what)
{
    EXPECT_FALSE(name.trimmed().isEmpty()) << what.toStdString();
    EXPECT_FALSE(name.contains(QLatin1Char('&'))) << what.toStdString() << ": " << name.toStdString();
    EXPECT_FALSE(name.contains(QLatin1Char('\t'))) << what.toStdString() << ": " << name.toStdString();
}

// Starts the whole application for each test. A fatal failure in SetUp keeps the test body from
// running, so the tests may use m_frame without checking it.
class AccessibleNamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance({QStringLiteral("pelmora")}));
        m_frame = m_app.Frame();
    }

    // Declared before m_app, so the environment is ready when the application is built and is
    // destroyed after it.
    AppTestEnvironment m_env;
    CPelmoraApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(AccessibleNamesTest, ToolbarButtonsAndStatusPanesHaveNames)
{
    auto* toolBar = m_frame->findChild<QToolBar*>(QStringLiteral("ToolBar"));
    ASSERT_NE(toolBar, nullptr);
    int buttons = 0;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        QWidget* button = toolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        ExpectSpeakable(NameOf(button), action->toolTip());
        ++buttons;
    }
    // The lower bound keeps a toolbar without actions from passing with an empty loop.
    EXPECT_GE(buttons, 5);
    // This second pass also reaches buttons that belong to no action, such as the extension button
    // Qt adds to a QToolBar. They have no action text, so the class name identifies them in a
    // failure.
    for (QToolButton* button : toolBar->findChildren<QToolButton*>())
        ExpectSpeakable(NameOf(button), QString::fromLatin1(button->metaObject()->className()));

    // The names are collected first and then looked up, so neither the order of the panes nor
    // further labels matter.
    QStringList panes;
    for (QLabel* label : m_frame->statusBar()->findChildren<QLabel*>())
        panes << NameOf(label);
    EXPECT_TRUE(panes.contains(QStringLiteral("Ready"))) << panes.join(u',').toStdString();
    for (const char* pane : {"Caps Lock", "Num Lock", "Scroll Lock"})
        EXPECT_TRUE(panes.contains(QString::fromLatin1(pane))) << pane;
}

TEST_F(AccessibleNamesTest, TheContactListIsANamedTable)
{
    CContactListCtrl& list = m_app.GetView()->List();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Contacts"));
    ASSERT_NE(iface->tableInterface(), nullptr);
    // Only columns are counted, so the check does not depend on how many contacts are loaded.
    EXPECT_GT(iface->tableInterface()->columnCount(), 0);
}

TEST_F(AccessibleNamesTest, EveryPropertySheetFieldIsNamedByItsLabel)
{
    CPersonPropSheet sheet;
    int fields = 0;
    for (QWidget* field : sheet.findChildren<QWidget*>()) {
        const bool isField = qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field)
                             || qobject_cast<QComboBox*>(field);
        // An editable combo box holds a line edit of its own. The combo box is already checked as
        // a field, so its inner edit is skipped and not counted twice.
        if (!isField || qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        ExpectSpeakable(NameOf(field), field->objectName());
        ++fields;
    }
    // Fails when fields are missing from the freshly built sheet, which the loop alone would not
    // notice.
    EXPECT_GE(fields, 29);
}

TEST_F(AccessibleNamesTest, TheAboutLinkReadsAsALinkToItsTarget)
{
    CAboutDlg about;
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about.m_wndLink);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), about.m_wndLink->text());
    EXPECT_EQ(link->text(QAccessible::Description), CAboutDlg::CreditTarget());
    ASSERT_NE(link->actionInterface(), nullptr);
    EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Tests a single bit: StrongFocus includes TabFocus and passes, while ClickFocus or NoFocus
    // does not.
    EXPECT_NE(about.m_wndLink->focusPolicy() & Qt::TabFocus, 0) << "reachable from the keyboard";
}

TEST_F(AccessibleNamesTest, ACellTipIsATooltipNotAWindow)
{
    CGridTipWnd tip;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&tip);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ToolTip);
}

} // namespace
