/*
 * Edits the definitions of the shown columns in a private copy and hands them to the caller's set
 * on OK. The first show fills the list from that copy, and selecting an entry loads its definition
 * into the dialog data and then into the controls. Going the other way, an alignment click is
 * stored at once, while the format, labels and width are stored when their control loses the
 * focus, by way of eventFilter and CommitField. OnOK commits the focused field itself before
 * swapping the definitions. SetColumnSet has to be called before the first show, as the copy is
 * made only then.
 */
#include "gridlist/gridcolumnformatdlg.h"

#include "gridlist/gridcolumnsdlg.h"
#include "gridlist/gridcolumnset.h"
#include "platform/messagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// 25 characters, measured against 26 to give the average character width.
const QString kWidthSample = QStringLiteral("AbCdEfGhIj MnOpQrStUvWxYz");

// The parent given here owns the control, so nothing else has to delete it.
template <typename T> T* NewControl(QWidget& parent, int nId)
{
    auto* control = new T(&parent);
    control->setObjectName(QString::number(nId));
    return control;
}

QFrame* NewLine(QWidget& parent)
{
    auto* line = new QFrame(&parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CGridColumnFormatDlg::CGridColumnFormatDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(tr("Column format"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    CreateControls();
}

// The working copy goes with the dialog, holding whichever definitions it has then.
CGridColumnFormatDlg::~CGridColumnFormatDlg() = default;

// Converts widths both ways: ShowDefinition divides pixels by it and OnWidthKillFocus multiplies
// characters by it. A sample 156 pixels wide gives 6. Both uses depend on the same dialog font, or
// a width would change its meaning between display and storage.
int CGridColumnFormatDlg::AverageCharWidth() const
{
    // At least one pixel, so that a tiny font cannot make the conversion divide by zero.
    return std::max(1, QFontMetrics(font()).horizontalAdvance(kWidthSample) / 26);
}

void CGridColumnFormatDlg::CreateControls()
{
    // Sizes are given in dialog units, so the layout scales with the font; the font must therefore
    // be set before this method runs.
    const auto dlu = [this](int cx, int cy) { return GridDialogUnitsToPixels(*this, cx, cy); };

    // Created in the tab order of the dialog.
    auto* fieldsLabel = new QLabel(tr("Free &fields:"), this);
    m_wndFields = NewControl<QListWidget>(*this, IDC_FIELDS);
    m_wndFields->setSelectionMode(QAbstractItemView::SingleSelection);
    m_wndFields->setFixedWidth(dlu(80, 0).width());
    m_wndFields->setMinimumHeight(dlu(0, 105).height());
    fieldsLabel->setBuddy(m_wndFields);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setMinimumSize(dlu(190, 115));
    auto* formatLabel = new QLabel(tr("&Format:"), frame);
    m_wndFormat = NewControl<QComboBox>(*frame, IDC_FORMAT);
    m_wndEditorKind = NewControl<QLabel>(*frame, IDC_EDITOR_KIND);
    auto* labelLabel = new QLabel(tr("&Label:"), frame);
    m_wndLabel = NewControl<QLineEdit>(*frame, IDC_LABEL);
    auto* label2Label = new QLabel(tr("Label &2:"), frame);
    m_wndLabel2 = NewControl<QLineEdit>(*frame, IDC_LABEL2);
    auto* widthLabel = new QLabel(tr("Width:"), frame);
    m_wndWidth = NewControl<QLineEdit>(*frame, IDC_WIDTH);
    auto* charsLabel = new QLabel(tr("chars"), frame);
    auto* alignLabel = new QLabel(tr("Alignment:"), frame);
    auto* left = NewControl<QRadioButton>(*frame, IDC_ALIGN_LEFT);
    left->setText(tr("&left"));
    auto* center = NewControl<QRadioButton>(*frame, IDC_ALIGN_CENTER);
    center->setText(tr("&center"));
    auto* right = NewControl<QRadioButton>(*frame, IDC_ALIGN_RIGHT);
    right->setText(tr("&right"));
    formatLabel->setBuddy(m_wndFormat);
    labelLabel->setBuddy(m_wndLabel);
    label2Label->setBuddy(m_wndLabel2);
    widthLabel->setBuddy(m_wndWidth);

    m_btnOk = NewControl<QPushButton>(*this, IDOK);
    m_btnOk->setText(tr("OK"));
    m_btnOk->setDefault(true);
    m_btnCancel = NewControl<QPushButton>(*this, IDCANCEL);
    m_btnCancel->setText(tr("Cancel"));
    // A click on Cancel leaves the focus where it is, so that a pending width that
    // does not validate cannot hold the dialog open; Cancel discards all edits anyway.
    m_btnCancel->setFocusPolicy(Qt::TabFocus);
    for (QPushButton* button : {m_btnOk, m_btnCancel})
        button->setFixedSize(dlu(50, 14));

    // The radio buttons' ids are the nAlign values they stand for.
    m_alignGroup = new QButtonGroup(this);
    m_alignGroup->addButton(left, 0);
    m_alignGroup->addButton(center, 2);
    m_alignGroup->addButton(right, 1);

    m_wndFormat->setFixedWidth(dlu(135, 0).width());
    m_wndLabel->setFixedWidth(dlu(135, 0).width());
    m_wndLabel2->setFixedWidth(dlu(135, 0).width());
    m_wndWidth->setFixedWidth(dlu(55, 0).width());
    left->setMinimumWidth(dlu(51, 0).width());
    center->setMinimumWidth(dlu(47, 0).width());

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(m_wndWidth);
    widthRow->addWidget(charsLabel);
    widthRow->addStretch(1);
    auto* alignRow = new QHBoxLayout;
    alignRow->setSpacing(0);
    alignRow->addWidget(left);
    alignRow->addWidget(center);
    alignRow->addWidget(right);
    alignRow->addStretch(1);
    auto* fields = new QGridLayout(frame);
    const QSize inner = dlu(5, 4);
    fields->setContentsMargins(inner.width(), inner.height(), inner.width(), inner.height());
    fields->setVerticalSpacing(dlu(0, 2).height());
    fields->addWidget(formatLabel, 0, 0);
    fields->addWidget(m_wndFormat, 0, 1);
    fields->addWidget(m_wndEditorKind, 1, 1);
    fields->addWidget(labelLabel, 2, 0);
    fields->addWidget(m_wndLabel, 2, 1);
    fields->addWidget(label2Label, 3, 0);
    fields->addWidget(m_wndLabel2, 3, 1);
    fields->addWidget(NewLine(*frame), 4, 0, 1, 2);
    fields->addWidget(widthLabel, 5, 0);
    fields->addLayout(widthRow, 5, 1);
    fields->addWidget(NewLine(*frame), 6, 0, 1, 2);
    fields->addWidget(alignLabel, 7, 0);
    fields->addLayout(alignRow, 7, 1);
    fields->setColumnStretch(1, 1);

    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->setSpacing(dlu(0, 2).height());
    fieldsColumn->addWidget(fieldsLabel);
    fieldsColumn->addWidget(m_wndFields, 1);
    auto* top = new QHBoxLayout;
    top->setSpacing(dlu(10, 0).width());
    top->addLayout(fieldsColumn);
    top->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(dlu(8, 0).width());
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    const QSize margin = dlu(5, 5);
    layout->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    layout->setSpacing(dlu(0, 9).height());
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Only these four controls store their value on focus loss. The list and the radio buttons act
    // through the signals connected below.
    for (QWidget* field : std::initializer_list<QWidget*>{m_wndFormat, m_wndLabel, m_wndLabel2, m_wndWidth})
        field->installEventFilter(this);
    connect(m_wndFields, &QListWidget::itemSelectionChanged, this, &CGridColumnFormatDlg::OnSelChange);
    // idClicked comes from the user's clicks and not from setChecked, so loading a definition does
    // not write its alignment back.
    connect(m_alignGroup, &QButtonGroup::idClicked, this, &CGridColumnFormatDlg::OnAlignClicked);
    connect(m_btnOk, &QPushButton::clicked, this, &CGridColumnFormatDlg::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CGridColumnFormatDlg::showEvent(QShowEvent* event)
{
    // Reset on each show, because done() leaves it set and eventFilter would otherwise ignore
    // every focus loss in a dialog shown again.
    m_bEnded = false;
    if (!m_bInitialized) {
        m_bInitialized = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CGridColumnFormatDlg::OnInitDialog()
{
    if (!m_pColumnSet)
        return;
    // All edits go to this copy, so Cancel needs no undo.
    m_pWorkSet = std::make_unique<CGridColumnSet>(*m_pColumnSet);
    const CGridColumnSet& set = *m_pWorkSet;
    int nFirst = -1;
    for (int nId : set.Shown()) {
        const int def = set.FindColumn(nId);
        // Identifiers without a definition, and below those without a name, get no entry. Rows and
        // definition indexes therefore differ, and each entry carries its own index in
        // Qt::UserRole.
        if (def < 0)
            continue;
        const QString name = CGridColumnsDlg::DisplayName(set, def);
        if (name.isEmpty())
            continue;
        auto* entry = new QListWidgetItem(name, m_wndFields);
        entry->setData(Qt::UserRole, def);
        if (nFirst < 0)
            nFirst = def;
    }
    if (nFirst >= 0) {
        ShowDefinition(nFirst);
        // The first definition has just been shown. Without the blocker, selecting its row would
        // run OnSelChange and load it again.
        const QSignalBlocker blocker(m_wndFields);
        m_wndFields->setCurrentRow(0);
    }
}

int CGridColumnFormatDlg::SelectedDefinition() const
{
    const QList<QListWidgetItem*> selected = m_wndFields->selectedItems();
    // -1 stands for no working copy or no selection; the handlers test for it before they touch a
    // definition.
    if (!m_pWorkSet || selected.isEmpty())
        return -1;
    return selected.front()->data(Qt::UserRole).toInt();
}

void CGridColumnFormatDlg::ShowDefinition(int nDef)
{
    // The working copy must exist here; callers get there through a valid index, which
    // SelectedDefinition does not return without one.
    const GRIDCOLUMNDEF& def = m_pWorkSet->GetDef(nDef);
    const bool bImage = def.dwData & GCF_IMAGE;
    m_strEditorKind.clear();
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all of them are cleared.
    m_alignGroup->setExclusive(false);
    for (QAbstractButton* button : m_alignGroup->buttons())
        button->setChecked(false);
    m_alignGroup->setExclusive(true);
    // Whole characters only: with an average of 6, a column of 100 pixels shows as 16.
    m_nWidthChars = def.nWidth / AverageCharWidth();

    ShowFormatChoices(bImage, def.dwData);
    if (bImage) {
        // For an image column the label field shows the description when there is one, and
        // OnLabelKillFocus writes it back to the same place.
        m_strLabel = CGridColumnsDlg::DisplayName(*m_pWorkSet, nDef);
        m_strLabel2.clear();
        // Image columns are displayed as centred; nAlign in the definition is not changed by this.
        m_alignGroup->button(2)->setChecked(true);
    } else {
        m_strLabel = def.pszText.value_or(QString());
        m_strLabel2 = def.pszTextDt.value_or(QString());
        if (def.dwData & GCF_DROPLIST)
            m_strEditorKind = tr("Drop list");
        else if (def.dwData & GCF_DROPDOWN)
            m_strEditorKind = tr("Drop down list");
        else if (def.dwData & GCF_EDIT)
            m_strEditorKind = tr("Edit");
        // Any nAlign other than 1 or 2 is displayed as left.
        m_alignGroup->button(def.nAlign == 1 ? 1 : def.nAlign == 2 ? 2 : 0)->setChecked(true);
    }
    // The focus-loss handlers return early for a disabled control, so disabling also keeps an
    // image column's second label and width from being stored. The first label stays editable.
    m_wndLabel2->setEnabled(!bImage);
    m_wndWidth->setEnabled(!bImage);
    for (QAbstractButton* button : m_alignGroup->buttons())
        button->setEnabled(!bImage);
    UpdateData(false);
}

void CGridColumnFormatDlg::ShowFormatChoices(bool bImage, std::uint32_t dwData)
{
    // The choices depend on the kind of column, so they are rebuilt for each definition. Every
    // item carries the flag bits it stands for as its data, and OnFormatKillFocus stores those.
    m_wndFormat->clear();
    if (bImage) {
        m_wndFormat->addItem(tr("Image"), 0u);
        m_wndFormat->setCurrentIndex(0);
        return;
    }
    m_wndFormat->addItem(tr("Text"), 0u);
    m_wndFormat->addItem(tr("Numeric"), static_cast<unsigned>(GCF_NUMERIC));
    m_wndFormat->addItem(tr("Value"), static_cast<unsigned>(GCF_VALUE));
    // The indexes follow the order of the items added above. Numeric wins if both flags are set.
    m_wndFormat->setCurrentIndex((dwData & GCF_NUMERIC) ? 1 : (dwData & GCF_VALUE) ? 2 : 0);
}

bool CGridColumnFormatDlg::UpdateData(bool bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        m_wndLabel->setText(m_strLabel);
        m_wndLabel2->setText(m_strLabel2);
        m_wndWidth->setText(QString::number(m_nWidthChars));
        m_wndEditorKind->setText(m_strEditorKind);
        return true;
    }
    // The texts are taken before the width is checked, so they are read even when it fails.
    m_strLabel = m_wndLabel->text();
    m_strLabel2 = m_wndLabel2->text();
    bool bNumber = false;
    // An empty or non-numeric text leaves bNumber false. Surrounding blanks are allowed, so " 12 "
    // reads as 12.
    const int nWidth = m_wndWidth->text().trimmed().toInt(&bNumber);
    QString problem;
    if (!bNumber)
        problem = tr("Please enter a whole number of characters as the width.");
    else if (nWidth < 0 || nWidth > kMaxWidthChars)
        problem = tr("Please enter a width between 0 and %1 characters.").arg(kMaxWidthChars);
    if (!problem.isEmpty()) {
        msgbox::Show(problem, msgbox::MB_OK | msgbox::MB_ICONWARNING);
        // The focus returns to the width with its text selected, so that typing replaces the
        // refused value; m_nWidthChars keeps its previous one.
        m_wndWidth->setFocus(Qt::OtherFocusReason);
        m_wndWidth->selectAll();
        return false;
    }
    m_nWidthChars = nWidth;
    return true;
}

void CGridColumnFormatDlg::OnSelChange()
{
    // When the selection is cleared there is no definition to load, and the controls keep what
    // they show.
    const int nDef = SelectedDefinition();
    if (nDef >= 0)
        ShowDefinition(nDef);
}

void CGridColumnFormatDlg::OnAlignClicked(int nAlign)
{
    const int nDef = SelectedDefinition();
    // The button ids are nAlign values, so the id is stored without conversion.
    if (nDef >= 0)
        m_pWorkSet->GetDef(nDef).nAlign = nAlign;
}

void CGridColumnFormatDlg::OnFormatKillFocus()
{
    const int nDef = SelectedDefinition();
    if (nDef < 0 || !m_wndFormat->isEnabled())
        return;
    GRIDCOLUMNDEF& def = m_pWorkSet->GetDef(nDef);
    if (def.dwData & GCF_IMAGE)
        return;
    UpdateData(true);
    // Both format bits are cleared first, so that changing from Numeric to Value cannot leave the
    // two set together. The remaining flags, such as the editor kind, are kept.
    def.dwData = (def.dwData & ~(GCF_NUMERIC | GCF_VALUE)) | m_wndFormat->currentData().toUInt();
}

void CGridColumnFormatDlg::OnLabelKillFocus()
{
    const int nDef = SelectedDefinition();
    if (nDef < 0 || !m_wndLabel->isEnabled())
        return;
    UpdateData(true);
    // An empty label is not stored: the definition keeps its old text and the list entry its name.
    if (m_strLabel.isEmpty())
        return;
    // An image column is named by its description, which DisplayName prefers over the text, so the
    // label goes there; other columns take it as their text.
    GRIDCOLUMNDEF& def = m_pWorkSet->GetDef(nDef);
    ((def.dwData & GCF_IMAGE) ? def.pszDescr : def.pszText) = m_strLabel;
    // The selection cannot be empty here, as nDef came from it. The entry is renamed so that the
    // list agrees with the definition.
    m_wndFields->selectedItems().front()->setText(m_strLabel);
}

void CGridColumnFormatDlg::OnLabel2KillFocus()
{
    const int nDef = SelectedDefinition();
    if (nDef < 0 || !m_wndLabel2->isEnabled())
        return;
    UpdateData(true);
    // As with the first label, clearing the field leaves the stored second label in place.
    if (!m_strLabel2.isEmpty())
        m_pWorkSet->GetDef(nDef).pszTextDt = m_strLabel2;
}

bool CGridColumnFormatDlg::OnWidthKillFocus()
{
    const int nDef = SelectedDefinition();
    if (nDef < 0 || !m_wndWidth->isEnabled())
        return true;
    const int w = AverageCharWidth();
    if (!UpdateData(true))
        return false;
    // The definition holds pixels: 12 characters at an average of 6 are stored as 72.
    m_pWorkSet->GetDef(nDef).nWidth = w * m_nWidthChars;
    return true;
}

bool CGridColumnFormatDlg::CommitField(QObject* field)
{
    // A message box or setFocus during a commit can cause another focus loss. That nested call is
    // accepted without doing anything, so one bad width does not bring up a second message.
    if (m_bInFieldEdit)
        return true;
    m_bInFieldEdit = true;
    // Only the width can be refused. A widget that is none of the four fields, or null when
    // nothing has the focus, matches no branch and counts as accepted.
    bool bAccepted = true;
    if (field == m_wndFormat)
        OnFormatKillFocus();
    else if (field == m_wndLabel)
        OnLabelKillFocus();
    else if (field == m_wndLabel2)
        OnLabel2KillFocus();
    else if (field == m_wndWidth)
        bAccepted = OnWidthKillFocus();
    m_bInFieldEdit = false;
    return bAccepted;
}

bool CGridColumnFormatDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A field's edit is taken when the focus moves to another control of the dialog;
    // a popup or a switch to another window is not the user leaving the field.
    if (event->type() == QEvent::FocusOut && !m_bEnded) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The result is not needed here, since a refused width has already taken the focus back.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            CommitField(watched);
    }
    return QDialog::eventFilter(watched, event);
}

void CGridColumnFormatDlg::OnOK()
{
    // Enter confirms the field being typed in as well: it has not lost the focus yet.
    if (!CommitField(focusWidget()))
        return;
    // Checks the width again even when another control had the focus, so the dialog does not close
    // on a text that is not a valid number.
    if (!UpdateData(true))
        return;
    // Until this point the caller's set has not been touched; a refused width above returns before
    // it.
    if (m_pColumnSet && m_pWorkSet)
        m_pColumnSet->SwapDefs(*m_pWorkSet);
    accept();
}

void CGridColumnFormatDlg::done(int result)
{
    // Set before the base class hides the dialog. Hiding takes the focus from the current field,
    // and that loss must neither store an edit nor show a message about the width. OK and Cancel
    // both pass through here.
    m_bEnded = true;
    QDialog::done(result);
}
