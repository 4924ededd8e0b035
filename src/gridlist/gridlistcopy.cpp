// CGridListCtrl's copy: the selected rows as plain text on the clipboard, one
// line per row, the columns in their current order separated by tabs.

#include "gridlist/gridlistctrl.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// A text as one field of a line: its tabs and line breaks would split it.
QString AsField(const QString& text)
{
    QString field = text;
    field.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return field;
}

} // namespace

QString CGridListCtrl::SelectedRowsText() const
{
    QString text;
    const int columns = GetColumnCount();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
        if (CategoryOfRow(row) >= 0) {
            text += AsField(GetItemText(row, 0));
        } else {
            for (int column = 0; column < columns; ++column) {
                if (column > 0)
                    text += QLatin1Char('\t');
                text += AsField(GetCellText(row, column));
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void CGridListCtrl::OnEditCopy()
{
    if (GetNextItem(-1, LVNI_SELECTED) < 0)
        return;
    QGuiApplication::clipboard()->setText(SelectedRowsText());
}
