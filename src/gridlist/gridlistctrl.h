#pragma once
// CGridListCtrl: a report list that draws every row itself, with owner-defined
// column ids, per-cell fonts and colours asked of its owner, a preview band
// under each row, grid lines, a cell cursor and a header with sort arrows and
// column drag.

#include "platform/listctrl.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CGridCategorySet;
class CGridCellCombo;
class CGridCellEdit;
class CGridColumnSet;
class CGridHeaderCtrl;
class CGridTipWnd;
class ImageList;

// Grid style bits.
constexpr std::uint32_t GLS_EXTENDROWS = 0x0001, GLS_VGRIDLINES = 0x0002, GLS_HGRIDLINES = 0x0004,
                        GLS_SORTABLE = 0x0008, GLS_CELLINFO = 0x0010, GLS_IMAGECOLUMNS = 0x0020,
                        GLS_MULTIEDIT = 0x0040, GLS_ROWHOOK = 0x0080, GLS_CELLTIPS = 0x0100,
                        GLS_ROWINFO = 0x0200, GLS_RETURNNOTIFY = 0x0800, GLS_RETURNEDIT = 0x1000,
                        GLS_SCROLLBARS = 0x2000, GLS_CELLCURSOR = 0x4000;
constexpr std::uint32_t GLS_DEFAULT = 0x793F;

// Request kinds.
constexpr int GCR_CELLFORMAT = 0, GCR_COMBOITEMS = 1, GCR_STORETEXT = 2, GCR_ROWEND = 3, GCR_PREVIEW = 4;
// The preview band's text in strText, for assistive technology (no drawing context).
constexpr int GCR_PREVIEWTEXT = 5;
// A sort asks for the text a row's cell sorts by: the owner may answer with the
// shown text's UTF-8 bytes in svUtf8Text (read before the next request, never
// stored), or decline, and the shown text is asked for instead. Asked first with
// nRow -1: an owner that declines that is not asked for the column's rows.
constexpr int GCR_SORTTEXT = 6;
// Answer flags of a format request.
constexpr int GCF_FONT_BOLD = 0x01, GCF_FONT_ITALIC = 0x02, GCF_FONT_UNDERLINE = 0x04,
              GCF_USE_FONT = 0x08, GCF_USE_COLOR = 0x10;

// Private window messages, kept as the numbers the protocol names.
constexpr int WM_USER = 0x0400;
constexpr int WM_GRIDCELL_REQUEST = WM_USER + 1;
constexpr int WM_GRIDCELL_MOVE = WM_USER + 3;

// One question of the grid to its owner, built for it and discarded afterwards.
struct GRIDCELLREQUEST {
    int nKind = GCR_CELLFORMAT;
    int nCtrlId = 0;
    int nRow = -1;
    int nColumnId = 0;
    std::uint32_t dwItemData = 0;
    int nHint = 0;
    int nFlags = 0;            // answer: GCF_FONT_..., GCF_USE_FONT, GCF_USE_COLOR
    QColor crText;             // answer with GCF_USE_COLOR
    const QFont* hFont = nullptr;  // answer with GCF_USE_FONT; must outlive the drawing of the cell
    QString strText;
    std::string_view svUtf8Text;   // answer of GCR_SORTTEXT
    QStringList* pItems = nullptr;
    DrawContext* pDC = nullptr;
    Rect rcArea;
};

// The request in message form (WM_USER+1), sent to the notify window when no
// m_pfnCellInfo is installed. The window answers in nResult (nonzero: answered).
class GridCellRequestEvent final : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + WM_GRIDCELL_REQUEST);
    explicit GridCellRequestEvent(GRIDCELLREQUEST& request) : QEvent(kType), m_request(request) {}
    GRIDCELLREQUEST& Request() const { return m_request; }
    int nResult = 0;

private:
    GRIDCELLREQUEST& m_request;
};

class CGridListCtrl : public ListCtrl {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CGridListCtrl)
public:
    explicit CGridListCtrl(QWidget* parent = nullptr);
    ~CGridListCtrl() override;

    // Set-up.
    void InitHeaderAndTip();
    void ModifyGridStyle(std::uint32_t dwRemove, std::uint32_t dwAdd, int nSwpFlags = 0);
    std::uint32_t GetGridStyle() const { return m_dwGridStyle; }
    void SetRowHeight(int cy, bool bCategoryRows);
    void SetPreviewHeight(int cy) { m_cyPreview = cy; }
    int GetPreviewHeight() const { return m_cyPreview; }
    void RecalcRowHeights();

    // Columns.
    CGridColumnSet* CreateColumnSet();
    CGridColumnSet* GetColumnSet() const { return m_pColumnSet.get(); }
    void ApplyColumnSet();
    CGridHeaderCtrl* GetGridHeader() const { return m_pGridHeader; }
    int GetColumnCount() const;
    int GetColumnId(int nColumn) const;
    // Inserts a column at nPos (alignment 0 left, 1 right, 2 centre) with sub-item
    // number nId, its header item drawn by the grid header. Returns the position or -1.
    int InsertGridColumn(int nPos, const QString& label, int nAlign, int nWidth, int nId);
    void SetHeaderImage(int nColumn, int nImage);
    // The header's column-drag callback; both positions are updated in place.
    void MoveColumn(int& nFrom, int& nTo);
    // The column dialogs ("Customize columns", "Column format") on the column set:
    // the list's layout is taken back first and applied again after OK.
    void OnCustomizeColumns();
    void OnColumnFormat();
    // Update rule of both: a column set exists and the rows are not from a data source.
    bool CanEditColumns() const;

    // Rows and cells.
    int InsertItemWithData(int nIndex, std::uint32_t dwData);
    void GetCellText(int nRow, int nColumn, QString& strText, const std::uint32_t* pdwItemData = nullptr) const;
    QString GetCellText(int nRow, int nColumn) const;
    // The row under pt (-1: none) and, through pnColumn, the column position.
    int HitTestCell(QPoint pt, int* pnColumn) const;
    void GetCellRect(int nRow, int nColumn, Rect& rc) const;
    bool EnsureColumnVisible(int nColumn);
    // The font row nRow's cell at nColumn is drawn in (the owner's answer or the normal font).
    QFont CellFont(int nRow, int nColumn) const;
    int GetCursorColumn() const { return m_nCursorColumn; }
    void SetCursorColumn(int nColumn);

    // Sorting: by a header click, or from the header menu on the column under the
    // mouse when it opened (m_nHeaderMenuColumn).
    void OnSortAscending();
    void OnSortDescending();
    bool CanSortColumn(int nColumn) const;
    // Sorting is on, nColumn is a position, and its column may be sorted.
    bool IsSortablePosition(int nColumn) const;
    // Sorts the rows by the column at position nColumn and shows it in the header.
    void SortColumn(int nColumn, bool bAscending);
    void SetHeaderMenuColumn(int nColumn) { m_nHeaderMenuColumn = nColumn; }
    int GetHeaderMenuColumn() const { return m_nHeaderMenuColumn; }
    // Runs one of the header menu's commands (32801 to 32804).
    void OnHeaderMenuCommand(int nCmdId);
    // Whether a header menu command applies now.
    bool IsHeaderMenuCommandEnabled(int nCmdId) const;

    // In-place editing (gridlistedit.cpp). The editors close themselves; the grid
    // keeps no pointer to them.
    // A column position whose id is in the edit, drop-list or drop-down mask.
    bool IsCellEditable(int nColumn) const;
    // Opens the editor the column's mask asks for (edit box first, then the
    // choose-only and the editable combo); null when none opens. bByMouse: a click
    // at clickGlobal started it (the caret goes there).
    QWidget* StartCellEditor(int nRow, int nColumn, bool bByMouse, std::optional<QPoint> clickGlobal = std::nullopt);
    CGridCellEdit* EditCellText(int nRow, int nCol, bool bByMouse, std::optional<QPoint> clickGlobal = std::nullopt);
    CGridCellCombo* EditCellCombo(int nRow, int nCol, bool bEditable, bool bByMouse,
                                  std::optional<QPoint> clickGlobal = std::nullopt);
    // WM_GRIDCELL_MOVE: an editor of (nRow, nColumn) closed and asks to go on in
    // direction nDirection (gridmove::...). Returns 0.
    int OnGridCellMove(int nDirection, int nRow, int nColumn);
    // Gives the grid the keyboard when one of its editors has it, which commits
    // and closes the editor (before the rows move or scroll under it).
    void CloseCellEditor();
    // The owner hears a double click (an editor's, or Enter with GLS_RETURNNOTIFY).
    void NotifyOwnerDblClk(const ListNotify& n) { ListCtrl::OnNotifyDblClk(n); }
    // What assistive technology reads (gridlistaccessible.cpp): the cell texts
    // as drawn, the preview band's text as the first cell's description, and
    // the cell cursor's column as the focused cell.
    QString AccessibleCellText(int row, int column) const override;
    QString AccessibleRowDescription(int row) const override;
    RowExpansion AccessibleRowExpansion(int row) const override;
    int AccessibleFocusColumn() const override;
    Rect AccessibleCellRect(int row, int column) const override;

    // The tip window over clipped cells (null before InitHeaderAndTip).
    CGridTipWnd* GetTipWnd() const { return m_pTipWnd.get(); }

    // Grouping.
    void EnableCategories(bool bEnable);
    CGridCategorySet* GetCategorySet() const { return m_pCategorySet.get(); }
    // While grouping is on: the category row nRow denotes, or -1 for an item row.
    int CategoryOfRow(int nRow) const;
    // Opens or closes the category of the category row nRow; false for an item row.
    bool ToggleCategory(int nRow);

    // The selected rows as text: a line per row, the shown columns' texts
    // separated by tabs (a category row gives its caption); empty without a selection.
    QString SelectedRowsText() const;
    // Puts the selected rows on the clipboard as text; nothing selected: leaves it alone.
    void OnEditCopy();

    // Delivers a request to the owner: m_pfnCellInfo, else WM_USER+1 to the notify window.
    int SendRequest(GRIDCELLREQUEST& request) const;
    int RequestCtrlId() const { return m_nNotifyId >= 0 ? m_nNotifyId : GetDlgCtrlID(); }
    QWidget* NotifyWindow() const;

    // Optional tiled background image (none: a null pixmap).
    void SetBackgroundImage(const QPixmap& image);
    const QPixmap& GetBackgroundImage() const { return m_bmBackground; }
    bool m_bBlendSelection = true;

    // Colours of the drawing.
    QColor m_crHighlight, m_crTextBk, m_crBk, m_crBtnFace;

    // Plain public settings of the owner.
    std::function<int(GRIDCELLREQUEST&)> m_pfnCellInfo;
    std::function<void(int nRow, int nColumn, std::uint32_t dwItemData, QString& strText)> m_pfnCellText;
    std::function<void(CGridCategorySet&, std::uint32_t&)> m_pfnCategorize;
    std::function<void(CGridCategorySet&)> m_pfnCategorizeSource;
    QWidget* m_pNotifyWnd = nullptr;
    int m_nNotifyId = -1;
    std::uint32_t m_dwCellInfoMask = 0;
    ImageList* m_pCellImages = nullptr;
    // Data-source mode (rows from a recordset) is not offered by this build; the flag stays false.
    bool m_bDataSourceMode = false;

    // The six masks the column set rebuilds on Apply (bit 1u << (id & 31)).
    std::uint32_t m_dwDropListMask = 0, m_dwDropDownMask = 0, m_dwEditMask = 0,
                  m_dwNumericMask = 0, m_dwValueMask = 0, m_dwImageMask = 0;

    void SetTextBkColor(const QColor& color) override;
    void SetBkColor(const QColor& color) override;
    void SetImageList(ImageList* list, int which) override;

protected:
    // Editing (gridlistedit.cpp).
    // The editor's rectangle over a cell, inset 6 pixels on the left and
    // nRightInset on the right; false when the cell cannot be edited.
    bool EditorCellRect(int nRow, int nCol, int nRightInset, Rect& rc);
    // Enter with GLS_RETURNEDIT or GLS_RETURNNOTIFY; true when it was used.
    bool OnReturnKey();
    void OnEndLabelEdit(const LabelEdit& edit) override;
    void StoreCellText(int nRow, int nColumn, const QString& text);
    void wheelEvent(QWheelEvent* event) override;
    // The item data of the selected rows and of the focused row, so that they can
    // be found again after grouping has rebuilt the rows.
    struct RowMarks {
        std::vector<std::uint32_t> selected;
        std::uint32_t focused = 0;
        bool hasFocused = false;
    };
    RowMarks MarkRows() const;
    // Selects and focuses the rows that show the marked item data; the first
    // selected one is scrolled into view.
    void RestoreRowMarks(const RowMarks& marks);

    // Draws a row while a category set exists, instead of DrawItem's own drawing.
    virtual void DrawCategoryItem(const DrawItemStruct& item);

    void DrawItem(const DrawItemStruct& item) override;
    int MeasureItem() const override;
    bool OnEraseBkgnd(DrawContext& dc, const Rect& area) override;
    void OnSize(int cx, int cy) override;
    void OnLButtonDblClk(QPoint pt) override;
    void keyPressEvent(QKeyEvent* event) override;
    void InvalidateRect(const Rect& rc, bool erase = true) override;
    bool OnHeaderBeginTrack(int pos) override;
    void OnColumnClick(int column) override;
    void SortHeaderMenuColumn(bool bAscending);
    // Input (gridlistinput.cpp): the cell cursor, the header menu and the cell tips.
    void OnNotifyClick(const ListNotify& n) override;
    bool OnNotifyKeyDown(int key) override;
    void OnHeaderRClick(QPoint globalPos) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void InvalidateCell(int nRow, int nColumn);
    bool MoveCursorColumn(int nTo);
    void ShowCellTip(QPoint pt);
    bool OnHeaderItemChanging(int pos, int newWidth) override;
    // Sizes the column to its contents, in the fonts its cells are drawn in.
    bool OnHeaderDividerDblClick(int pos) override;
    void paintEvent(QPaintEvent* event) override;

    // Row drawing helpers (gridlistdraw.cpp).
    struct RowPaint;
    bool IsRowSelected(unsigned state) const;
    // The images' blend colour and style for the row's state (cut, selected).
    void ChooseImageStyle(RowPaint& row) const;
    // A question about one drawn row, for the column nColumnId.
    GRIDCELLREQUEST RowRequest(const RowPaint& row, int nKind, int nColumnId) const;
    bool AskCellFormat(RowPaint& row, int nColumnId);
    void DrawImageCell(RowPaint& row, const QString& text, const Rect& rc, bool centred);
    void DrawBackground(RowPaint& row);
    void DrawOtherColumns(RowPaint& row);
    void DrawRowImages(RowPaint& row, const DrawItemStruct& item, int iconRaise);
    void DrawRowEnd(RowPaint& row);
    void DrawCategoryButton(DrawContext& dc, const Rect& rcRow, bool bExpanded) const;
    void PaintEmptyList();
    void UpdateHorizontalBarAfterPaint();
    const QFont& FontForFlags(const GRIDCELLREQUEST& request) const;
    bool IsImageColumn(int nColumnId) const;

    std::unique_ptr<CGridColumnSet> m_pColumnSet;
    std::unique_ptr<CGridTipWnd> m_pTipWnd;
    std::unique_ptr<CGridCategorySet> m_pCategorySet;   // exists exactly while grouping is on
    CGridHeaderCtrl* m_pGridHeader = nullptr;     // owned by the list as its header widget
    int m_nCursorColumn = -1;
    int m_cxClient = 0;
    int m_cxStateImage = 0;
    int m_cyRow = 17;
    int m_cyPreview = 0;
    int m_cyCategoryRow = 16;
    int m_nHeaderMenuColumn = -1;
    int m_nPressFocusedRow = -1;   // the row pressed while it had the focus (a click there edits)
    std::uint32_t m_dwGridStyle = GLS_DEFAULT;
    QColor m_crLightGrid{192, 192, 192};
    QColor m_crDarkGrid{128, 128, 128};
    QFont m_fontNormal, m_fontBold, m_fontUnderline, m_fontItalic;
    QPixmap m_bmBackground;
    std::unique_ptr<ImageList> m_pBlendImage;   // the background as a one-image list
};
