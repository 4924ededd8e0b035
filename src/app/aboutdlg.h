#pragma once
// CAboutDlg: the About box with the version line, the credit link and the About text.

#include <QDialog>

class CLinkLabel;
class QPlainTextEdit;

class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CAboutDlg)

    // The credit line and the address behind it are settings (section "About").
    static QString CreditText();
    static QString CreditTarget();

    CLinkLabel* m_wndLink = nullptr;
    QPlainTextEdit* m_aboutText = nullptr;
};
