/*
 * Puts one frameless grid over the whole of a top-level window, so that tests can work out where
 * rows and pixels lie, and connects it to an owner that answers through a replaceable function.
 * Tests add columns and rows, then show the window with or without the focus and read pixels from
 * a grab of the viewport. What the owner was asked and told stays in its counters and lists.
 */
#pragma once
// Shared set-up of the grid tests: an owner that answers texts from a table and
// records notifications, and a shown, active grid of a known size.

#include "gridlist/gridlistctrl.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct TableOwner final : ListCtrlOwner {
    std::function<QString(int row, int column)> text = [](int, int) { return QString(); };
    int dispInfoCalls = 0;
    std::vector<int> columnClicks;
    std::vector<int> dblClickRows;

    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        ++dispInfoCalls;
        if (info.mask & LVIF_TEXT)
            info.text = text(info.iItem, info.iSubItem);
    }
    void OnListColumnClick(ListCtrl&, int column) override { columnClicks.push_back(column); }
    void OnListDblClk(ListCtrl&, const ListNotify& n) override { dblClickRows.push_back(n.iItem); }
};

// A top-level window holding one grid at (0, 0) with the given size.
struct GridWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Belongs to window as its Qt child and is deleted with it.
    CGridListCtrl* grid = nullptr;
    TableOwner owner;

    explicit GridWindow(QSize size = QSize(400, 300), bool withHeader = true)
    {
        window->resize(size);
        grid = new CGridListCtrl(window.get());
        grid->setFrameShape(QFrame::NoFrame);
        grid->setGeometry(QRect(QPoint(0, 0), size));
        grid->SetOwner(&owner);
        if (withHeader)
            grid->InitHeaderAndTip();
    }

    void AddColumns(const std::vector<int>& widths)
    {
        // The position serves as the column id too, so tests can use one number for both.
        for (int i = 0; i < static_cast<int>(widths.size()); ++i)
            grid->InsertGridColumn(i, QStringLiteral("C%1").arg(i), 0, widths[static_cast<std::size_t>(i)], i);
    }
    void AddRows(int count)
    {
        // Item data is the row plus one: row 0 carries 1, so a mix-up of the two numbers shows.
        for (int i = 0; i < count; ++i)
            grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
    }
    // Shows the window and gives the grid the keyboard focus.
    bool ShowFocused()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        grid->setFocus();
        QApplication::processEvents();
        return grid->hasFocus();
    }
    void ShowUnfocused()
    {
        window->show();
        QApplication::processEvents();
        // Showing the window may have given the grid the focus, so it is taken away afterwards.
        grid->clearFocus();
    }
    QImage Grab() const { return grid->viewport()->grab().toImage(); }
    // Holds while the grid is not scrolled: with a 20-pixel header and 16-pixel rows, row 2 starts
    // at 20 + 2 * 16 = 52.
    int RowTop(int row) const { return grid->GetHeaderHeight() + row * grid->GetItemHeight(); }
};

inline QColor Pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline const QColor kLightGrid(192, 192, 192);
