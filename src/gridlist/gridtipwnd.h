#pragma once
// CGridTipWnd: the small popup that shows a clipped cell's whole text over the cell.
// A click on it hides it and goes on to whatever lies beneath, one event later; it
// hides when the mouse leaves the cell (its hot area) or the window, and when the
// program loses the focus to another application.

#include "platform/drawcontext.h"

#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

class CGridTipWnd final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridTipWnd)
public:
    CGridTipWnd();
    ~CGridTipWnd() override;

    // Makes the popup for pList (the window it shows over); hidden until ShowTip.
    bool Create(QWidget* pList);

    // Shows text over rcCell (pList's coordinates) when it does not fit in it;
    // nOffset is the distance from the cell's left edge to the drawn text, less
    // the tip's one-pixel border. Nothing when the text fits or is empty, the tip is
    // already shown, or no window of the program has the keyboard focus.
    void ShowTip(const Rect& rcCell, const QString& pszText, int nOffset);
    // Hides the tip when globalPos has left its hot area (the cell, one pixel wider
    // at the right and two taller at the bottom); true when it was hidden.
    bool HideOutside(QPoint globalPos);
    void HideTip() { hide(); }

    // Whether press on the list completes a double click whose first click landed on
    // the tip (the window system saw the two clicks on two windows).
    bool CompletesDoubleClick(const QMouseEvent& press);

    // The hot area in the tip's client coordinates (inside the border).
    const Rect& HotArea() const { return m_rcHot; }
    const QString& Text() const { return m_strText; }

    static constexpr const char* kClassName = "ZGfxListTip";

protected:
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Hides the tip and posts event to the widget under its point (the list when
    // nothing else is there).
    void Forward(QMouseEvent* event);

    QPointer<QWidget> m_pressTarget;
    // The last press forwarded, for a double click that ends on the list.
    quint64 m_lastPressTime = 0;
    QPoint m_lastPressGlobal;
    Qt::MouseButton m_lastPressButton = Qt::NoButton;
    const QMouseEvent* m_lastForwarded = nullptr; // only compared, never read
    QPointer<QWidget> m_pList;
    Rect m_rcHot;
    QString m_strText;
};
