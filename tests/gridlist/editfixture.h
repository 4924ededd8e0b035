#pragma once
// Shared set-up of the in-place editing tests: a shown, focused grid whose owner
// keeps the cell texts, records every store request and supplies combo choices.

#include "gridfixture.h"
#include "gridlist/gridcellcombo.h"
#include "gridlist/gridcelledit.h"

#include <QApplication>
#include <QTest>
#include <map>
#include <vector>

struct StoreRecord {
    int nRow;
    int nColumnId;
    std::uint32_t dwItemData;
    QString strText;
};

struct EditGrid : GridWindow {
    std::map<std::pair<std::uint32_t, int>, QString> texts;  // (item data, column id) -> text
    std::vector<StoreRecord> stores;
    std::map<int, QStringList> choices;  // column id -> choices; absent: the request is not answered
    int storeAnswer = 0;                 // the owner's answer to a store request
    bool keepStored = true;              // whether the owner keeps a stored text as its own
    std::function<int(GRIDCELLREQUEST&)> cellFormat;

    // Columns 0..n-1 with ids equal to their positions; rows with item data 1..rows.
    EditGrid(const std::vector<int>& widths, int rows, QSize size = QSize(500, 300)) : GridWindow(size)
    {
        owner.text = [this](int row, int column) {
            const auto found = texts.find({grid->GetItemData(row), grid->GetColumnId(column)});
            return found != texts.end() ? found->second : QStringLiteral("r%1c%2").arg(row).arg(column);
        };
        AddColumns(widths);
        AddRows(rows);
        grid->m_pfnCellInfo = [this](GRIDCELLREQUEST& r) {
            switch (r.nKind) {
            case GCR_STORETEXT:
                stores.push_back({r.nRow, r.nColumnId, r.dwItemData, r.strText});
                if (keepStored)
                    texts[{r.dwItemData, r.nColumnId}] = r.strText;
                return storeAnswer;
            case GCR_COMBOITEMS: {
                const auto found = choices.find(r.nColumnId);
                if (found == choices.end())
                    return 0;
                *r.pItems = found->second;
                return 1;
            }
            case GCR_CELLFORMAT: return cellFormat ? cellFormat(r) : 0;
            default: return 0;
            }
        };
    }

    void Edit(int id) { grid->m_dwEditMask |= 1u << id; }
    void DropList(int id, QStringList list)
    {
        grid->m_dwDropListMask |= 1u << id;
        choices[id] = std::move(list);
    }
    void DropDown(int id, QStringList list)
    {
        grid->m_dwDropDownMask |= 1u << id;
        choices[id] = std::move(list);
    }
    void Focus(int row)
    {
        grid->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        grid->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    QPoint CellPoint(int row, int column, int dx = -1) const
    {
        Rect rc;
        grid->GetCellRect(row, column, rc);
        return QPoint(dx < 0 ? (rc.left + rc.right) / 2 : rc.left + dx, (rc.top + rc.bottom) / 2);
    }
    void Click(int row, int column, int dx = -1)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellPoint(row, column, dx));
        QApplication::processEvents();
    }
    // The editor open over the grid now (the one with the keyboard), if any.
    template <class T> T* Open() const
    {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (auto* editor = qobject_cast<T*>(w))
                return editor;
        return nullptr;
    }
    CGridCellEdit* OpenEdit() const { return Open<CGridCellEdit>(); }
    CGridCellCombo* OpenCombo() const { return Open<CGridCellCombo>(); }
    // Keys go where the keyboard is, as a person's would.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QApplication::processEvents();
    }
    static void Type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    // Lets deleted editors go.
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
