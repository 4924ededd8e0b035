/*
 * Runs the modal properties dialog for one contact and supplies the base class of its tab pages.
 * Edit copies the contact into the pages' members, shows the sheet and copies the members back
 * after OK; Cancel leaves the contact as it was. A page fills its controls from its members the
 * first time it is shown, and accept reads back just the pages that were filled. The DDX_Text
 * overloads do the conversion between stored bytes and displayed text, and the New... helpers
 * build the controls the pages are made of.
 */
#include "view/personpropsheet.h"

#include "model/person.h"
#include "platform/dialogresult.h"
#include "platform/icons.h"
#include "platform/shell.h"
#include "platform/textcodec.h"
#include "view/businesspage.h"
#include "view/homepage.h"
#include "view/personalpage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>


namespace {

constexpr int kIconSize = 32;
using enum dialog::Result;

// Replaces CR LF pairs only; a CR standing alone stays in the text.
QString WithLf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Expects text whose lines end in LF alone, as toPlainText delivers it. A CR LF passed in would
// come out as CR CR LF.
QString WithCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// ---- PropertyPage -------------------------------------------------------------

PropertyPage::LinkOpener PropertyPage::DefaultLinkOpener()
{
    return [](const QString& target) { return OpenLink(target, SW_SHOWNORMAL); };
}

PropertyPage::PropertyPage(const QString& caption, int cxDlu, int cyDlu, QWidget* parent)
    : QWidget(parent), m_strCaption(caption), m_cxDlu(cxDlu), m_cyDlu(cyDlu)
{
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::EnsureInitialized()
{
    if (m_bInitialized)
        return;
    // Set before the call, so that a nested EnsureInitialized returns at once instead of filling
    // the controls a second time.
    m_bInitialized = true;
    OnInitDialog();
}

// An override has to call this version, or the controls stay blank although the page counts as
// initialized, and accept would then store the blanks.
void PropertyPage::OnInitDialog()
{
    DoDataExchange(false);
}

// A page gets a show event at every switch to its tab. The flag in EnsureInitialized limits the
// filling to the first one, so typed text survives changing tabs.
void PropertyPage::showEvent(QShowEvent* event)
{
    EnsureInitialized();
    QWidget::showEvent(event);
}

QSize PropertyPage::DialogUnitsToPixels(int cx, int cy) const
{
    // The dialog base units of the page's font: the average width of the Latin
    // letters and the full line height, as dialog templates measure them.
    const QFontMetrics metrics(font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Two alphabets hold 52 letters; dividing by 26, adding 1 and halving rounds the average to
    // the nearest pixel. An advance of 338 gives 13, then 14 / 2 = 7.
    const int baseX = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int baseY = metrics.height();
    // A horizontal unit is a quarter of baseX, a vertical one an eighth of baseY, fractions cut
    // off. With bases 7 and 16, a page of 318 x 202 units becomes 556 x 404 pixels.
    return {cx * baseX / 4, cy * baseY / 8};
}

QSize PropertyPage::sizeHint() const
{
    // The larger value wins separately for width and height, so a page whose contents need more
    // room than its nominal size still gets it.
    return QWidget::sizeHint().expandedTo(DialogUnitsToPixels(m_cxDlu, m_cyDlu));
}

QSize PropertyPage::minimumSizeHint() const
{
    return QWidget::minimumSizeHint();
}

// The row is returned without a parent; the caller has to add it to a layout, which then owns it.
// The two labels belong to the page.
QLayout* PropertyPage::CreateIntroRow(int iconId, const QString& iconName, const QString& text)
{
    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(iconId));
    icon->setPixmap(icons::Get(iconName).pixmap(kIconSize, kIconSize));
    icon->setFixedSize(kIconSize, kIconSize);
    auto* explanation = new QLabel(text, this);
    explanation->setWordWrap(true);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(DialogUnitsToPixels(6, 0).width());
    row->addWidget(explanation, 1, Qt::AlignVCenter);
    return row;
}

QLineEdit* PropertyPage::NewEdit(int id)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::number(id));
    AllowAnyLength(edit);
    return edit;
}

void PropertyPage::AllowAnyLength(QLineEdit* edit)
{
    // A line edit cuts its text at 32,767 characters unless told otherwise; a field
    // holds whatever the data file holds.
    edit->setMaxLength(std::numeric_limits<int>::max());
}

QPlainTextEdit* PropertyPage::NewMultiLineEdit(int id, int cyDlu, bool bVerticalScrollBar)
{
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(QString::number(id));
    edit->setTabChangesFocus(true);
    edit->setVerticalScrollBarPolicy(bVerticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is worked out once from the page's font at this moment; a later font change does
    // not adjust it. With 0 the layout decides.
    if (cyDlu > 0)
        edit->setFixedHeight(DialogUnitsToPixels(0, cyDlu).height());
    return edit;
}

QLabel* PropertyPage::NewLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setBuddy(buddy);
    return label;
}

QGridLayout* PropertyPage::NewForm(std::initializer_list<FormRow> rows)
{
    auto* form = new QGridLayout;
    int row = 0;
    for (const FormRow& entry : rows) {
        // The control's type decides the alignment, so callers need not mark multi-line rows. An
        // empty Alignment leaves the label filling its cell.
        const bool multiLine = qobject_cast<QPlainTextEdit*>(entry.field) != nullptr;
        form->addWidget(NewLabel(entry.label, entry.field), row, 0, multiLine ? Qt::AlignTop : Qt::Alignment());
        form->addWidget(entry.field, row++, 1);
    }
    // row is now one past the last entry, for example 3 after rows 0 to 2. That empty row takes
    // the spare height and keeps the fields together at the top.
    form->setRowStretch(row, 1);
    return form;
}

// Links neighbours pairwise: {a, b, c} sets a before b, then b before c. Fewer than two widgets
// change nothing.
void PropertyPage::SetTabOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
}

void PropertyPage::DDX_Text(bool bSave, QLineEdit* edit, std::string& value)
{
    if (bSave)
        value = textcodec::FromEdited(edit->text(), value);
    else
        edit->setText(textcodec::ToDisplay(value));
}

// Works on the edit text, not on the selected entry, so a text missing from the list is saved too.
// The combo must be editable, since setEditText has no effect otherwise.
void PropertyPage::DDX_Text(bool bSave, QComboBox* combo, std::string& value)
{
    if (bSave)
        value = textcodec::FromEdited(combo->currentText(), value);
    else
        combo->setEditText(textcodec::ToDisplay(value));
}

void PropertyPage::DDX_Text(bool bSave, QPlainTextEdit* edit, std::string& value)
{
    if (!bSave) {
        edit->setPlainText(WithLf(textcodec::ToDisplay(value)));
        return;
    }
    // A box left as it was shown keeps its bytes, whatever line breaks they held.
    const QString edited = edit->toPlainText();
    // Stored "a", LF, "b" and stored "a", CR LF, "b" look the same in the box, so both compare
    // equal when untouched and keep their own line breaks. After an edit every line break is
    // stored as CR LF.
    if (edited != WithLf(textcodec::ToDisplay(value)))
        value = textcodec::FromEdited(WithCrLf(edited), value);
}

// ---- CPersonPropSheet -----------------------------------------------------------

CPersonPropSheet::CPersonPropSheet(QWidget* parent)
    : QDialog(parent),
      m_pTabs(new QTabWidget(this)),
      m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      m_pPersonal(new CPersonalPage),
      m_pHome(new CHomePage),
      m_pBusiness(new CBusinessPage)
{
    setObjectName(QStringLiteral("CPersonPropSheet"));
    setWindowTitle(tr("Properties"));
    // A property sheet is neither minimised nor maximised: a title and a close box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The pages were created without a parent; adding them as tabs hands them to the tab widget,
    // which the sheet owns.
    AddPage(m_pPersonal);
    AddPage(m_pHome);
    AddPage(m_pBusiness);
    m_pTabs->setCurrentIndex(0);

    m_pButtons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
    m_pButtons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CPersonPropSheet::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &CPersonPropSheet::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(m_pButtons);
    SetLinkOpener(PropertyPage::DefaultLinkOpener());
}

CPersonPropSheet::~CPersonPropSheet() = default;

void CPersonPropSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* page = m_pTabs->currentWidget();
    // The focus chain is a ring through the whole window, so the walk ends as soon as it leaves
    // the page. Labels, disabled and hidden controls are passed over. OtherFocusReason does not
    // select a line edit's text as a Tab would.
    for (QWidget* w = page ? page->nextInFocusChain() : nullptr; w && page->isAncestorOf(w); w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

// Accepts only PropertyPage because accept casts every tab's widget to that type; a tab added
// another way would break the cast.
void CPersonPropSheet::AddPage(PropertyPage* page)
{
    m_pTabs->addTab(page, page->Caption());
}

// Reaches the members only. A page already shown does not fill its controls again, so a later call
// would not appear on it.
void CPersonPropSheet::SetPerson(const CPerson& person)
{
    m_pPersonal->FromPerson(person);
    m_pHome->FromPerson(person);
    m_pBusiness->FromPerson(person);
}

void CPersonPropSheet::GetPerson(CPerson& person) const
{
    m_pPersonal->ToPerson(person);
    m_pHome->ToPerson(person);
    m_pBusiness->ToPerson(person);
}

// The contact is written after the modal loop has ended, so the caller must keep the referenced
// object alive while the sheet is open.
bool CPersonPropSheet::Edit(QWidget* parent, CPerson& person)
{
    CPersonPropSheet sheet(parent);
    sheet.SetPerson(person);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    sheet.GetPerson(person);
    return true;
}

void CPersonPropSheet::SetLinkOpener(const PropertyPage::LinkOpener& opener)
{
    m_pHome->SetLinkOpener(opener);
    m_pBusiness->SetLinkOpener(opener);
}

void CPersonPropSheet::accept()
{
    for (int i = 0; i < m_pTabs->count(); ++i) {
        auto* page = static_cast<PropertyPage*>(m_pTabs->widget(i));
        // A page that was not filled still has blank controls; reading them back would erase the
        // fields it stands for.
        if (page->IsInitialized())
            page->DoDataExchange(true);
    }
    // Ends exec, so the members have to be complete before this call.
    QDialog::accept();
}
