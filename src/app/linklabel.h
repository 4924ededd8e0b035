#pragma once
// CLinkLabel: a label drawn as a link that opens its target (OpenLink) when clicked.

#include "platform/shell.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <optional>

class CLinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit CLinkLabel(QWidget* parent = nullptr);
    explicit CLinkLabel(const QString& text, QWidget* parent = nullptr);
    ~CLinkLabel() override;
    Q_DISABLE_COPY_MOVE(CLinkLabel)

    // Makes the label a link, once its text is set (when the dialog binds it): the
    // target and text fill each other in, the font becomes underlined, the label fits
    // its text, and the hand cursor and the target's tooltip are set up.
    void PreSubclassWindow();

    void SetTarget(const QString& target);
    const QString& Target() const { return m_strTarget; }
    // The cursor shown over the label; none asks for the standard hand cursor.
    void SetHandCursor(const QCursor* cursor);
    void MarkVisited(bool visited);
    // The warning box for a failed OpenLink.
    void ShowOpenError(int code);

    bool IsHot() const { return m_bHot; }
    bool IsVisited() const { return m_bVisited; }
    // The colour the text is drawn in now.
    QColor TextColor() const;
    // Opens the target as a click does (also the press action of assistive technology).
    Q_INVOKABLE void Follow();

    QColor m_clrNormal{0, 0, 238};
    QColor m_clrVisited{85, 26, 139};
    QColor m_clrHot{255, 92, 0};

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    void FitToText();
    void LoadHandCursor();
    void SetHot(bool hot);
    void ApplyColor();

    bool m_bHot = false;
    bool m_bVisited = false;
    bool m_bUnderlined = true;
    bool m_bFitToText = true;
    QString m_strTarget;
    QFont m_fontLink;
    std::optional<QCursor> m_hHandCursor;
    bool m_bAttached = false;
    bool m_bPressed = false;
};
