#pragma once
// Shared helpers of the column-dialog tests: running a dialog modally while a test
// drives it, finding its controls by id, and readable text in failure messages.

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Failure messages show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Runs dlg modally and active; drive acts on it from inside its event loop. A dialog
// that drive leaves open is cancelled, so a failed expectation cannot hang the test.
inline int RunModal(QDialog& dlg, const std::function<void(QDialog&)>& drive)
{
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        EXPECT_EQ(modal, &dlg);
        if (modal == &dlg) {
            QApplication::setActiveWindow(&dlg);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
            drive(dlg);
        }
        if (dlg.isVisible())
            dlg.reject();
    });
    return dlg.exec();
}

// The control with id nId (its object name) of dlg.
template <typename T> T* Child(QWidget& dlg, int nId) { return dlg.findChild<T*>(QString::number(nId)); }
