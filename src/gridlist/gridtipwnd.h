#pragma once
// CGridTipWnd: the small popup that shows a clipped cell's whole text over the cell.
// It never takes the mouse: clicks go to whatever lies beneath, and the grid hides
// it when the mouse leaves the cell (its hot area).

#include "platform/drawcontext.h"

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

    // The hot area in the tip's client coordinates (inside the border).
    const Rect& HotArea() const { return m_rcHot; }
    const QString& Text() const { return m_strText; }

    static constexpr const char* kClassName = "ZGfxListTip";

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_pList;
    Rect m_rcHot;
    QString m_strText;
};
