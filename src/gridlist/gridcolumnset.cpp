/*
 * Keeps a grid's column definitions and an ordered list of shown identifiers, and carries them
 * between memory, the live list control and the profile. The two vectors are tied together only by
 * identifier, so a shown identifier may have no definition, and Apply then passes over it.
 * Definitions have to be added before Load, which lays stored values over existing definitions and
 * creates none. Apply pushes the set into the list; UpdateFromList takes back the order and widths
 * found there, and has to run before Save if those are to be stored.
 */
#include "gridlist/gridcolumnset.h"

#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridlistctrl.h"
#include "platform/profilestore.h"

#include <algorithm>

namespace {

std::optional<QString> CopyText(const QString* text)
{
    return text ? std::optional<QString>(*text) : std::nullopt;
}

// Identifiers 32 apart share a bit: 1 and 33 both give 1u << 1 = 2. The unsigned cast and the mask
// keep the shift count within 0 to 31 whatever the identifier.
std::uint32_t ColumnBit(int nId)
{
    return 1u << (static_cast<unsigned>(nId) & 31u);
}

QString Indexed(const char* name, int i)
{
    return QString::fromLatin1(name).arg(i);
}

// Puts a column's flags into the list's and the header's masks.
void SetMasks(CGridListCtrl& list, CGridHeaderCtrl& header, const GRIDCOLUMNDEF& def)
{
    // Bits are only set here, never cleared, so Apply zeroes the list's masks before the first
    // call. Columns whose identifiers share a bit also share the flags.
    const std::uint32_t bit = ColumnBit(def.nId);
    const std::uint32_t flags = def.dwData;
    if (flags & GCF_DROPLIST)
        list.m_dwDropListMask |= bit;
    if (flags & GCF_DROPDOWN)
        list.m_dwDropDownMask |= bit;
    if (flags & GCF_EDIT)
        list.m_dwEditMask |= bit;
    if (flags & GCF_NUMERIC)
        list.m_dwNumericMask |= bit;
    if (flags & GCF_VALUE)
        list.m_dwValueMask |= bit;
    if (flags & GCF_IMAGE)
        list.m_dwImageMask |= bit;
    // The direction mask is indexed by position elsewhere; a sortable column sets
    // the bit of its identifier, so with identifiers equal to positions every
    // sortable column starts "ascending" and its first click sorts descending.
    if (flags & GCF_SORTABLE)
        header.m_dwAscendingMask |= bit;
    if (flags & GCF_NOSORTARROW)
        header.m_dwNoArrowMask |= bit;
    if (flags & GCF_FIXEDWIDTH)
        header.m_dwFixedWidthMask |= bit;
}

} // namespace

CGridColumnSet::CGridColumnSet(const CGridColumnSet& other) : m_pDefs(other.m_pDefs), m_pShown(other.m_pShown)
{
    // The member-wise copy brought the run-time integers along; they go back to their creation
    // values so that the copy starts without the source's state.
    for (auto& def : m_pDefs) {
        def.nRuntime1 = 0;
        def.nRuntime2 = -1;
    }
}

CGridColumnSet& CGridColumnSet::operator=(const CGridColumnSet& other)
{
    // The copy is built first and then moved in. If copying throws, this set is still unchanged,
    // and going through the copy constructor also resets the run-time integers.
    if (this != &other) {
        CGridColumnSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Identifiers are not checked for duplicates. FindColumn stops at the first match, so a second
// definition with the same identifier is reached only through its index.
int CGridColumnSet::AddColumn(int nId, const QString* pszText, const QString* pszTextDt, int nAlign, int nWidth,
                              std::uint32_t dwData, int nImage, const QString* pszDescr)
{
    GRIDCOLUMNDEF def;
    def.nId = nId;
    def.nAlign = nAlign;
    def.nWidth = nWidth;
    def.nImage = nImage;
    def.dwData = dwData;
    def.pszText = CopyText(pszText);
    def.pszTextDt = CopyText(pszTextDt);
    def.pszDescr = CopyText(pszDescr);
    m_pDefs.push_back(std::move(def));
    return GetDefCount() - 1;
}

int CGridColumnSet::FindColumn(int nId) const
{
    const auto it = std::find_if(m_pDefs.begin(), m_pDefs.end(),
                                 [nId](const GRIDCOLUMNDEF& def) { return def.nId == nId; });
    return it == m_pDefs.end() ? -1 : static_cast<int>(it - m_pDefs.begin());
}

bool CGridColumnSet::IsShown(int nId) const
{
    return std::find(m_pShown.begin(), m_pShown.end(), nId) != m_pShown.end();
}

// The identifiers are taken as given, without a check for duplicates or for a matching definition.
// A null pIds clears the list just as a count of zero does.
bool CGridColumnSet::SetShownColumns(int nCount, const int* pIds)
{
    if (nCount <= 0 || !pIds) {
        m_pShown.clear();
        return false;
    }
    m_pShown.assign(pIds, pIds + nCount);
    return true;
}

bool CGridColumnSet::Apply(CGridListCtrl& list)
{
    CGridHeaderCtrl* header = list.GetGridHeader();
    if (!header)
        return false;

    // Cleared because SetMasks only adds bits; otherwise a column no longer shown would leave its
    // flags behind.
    list.m_dwDropListMask = list.m_dwDropDownMask = list.m_dwEditMask = 0;
    list.m_dwNumericMask = list.m_dwValueMask = list.m_dwImageMask = 0;

    // New columns go after the old ones, which are removed afterwards.
    const int nOld = list.GetColumnCount();
    // With 3 old columns and 2 shown ones, the new columns go in at 3 and 4; deleting position 0
    // three times then leaves them at 0 and 1.
    int pos = nOld;
    for (const int nId : m_pShown) {
        const int index = FindColumn(nId);
        // Skipped before pos advances, so an unknown identifier leaves no gap in the positions.
        if (index < 0)
            continue;
        const GRIDCOLUMNDEF& def = m_pDefs[static_cast<std::size_t>(index)];
        list.InsertGridColumn(pos, def.pszText.value_or(QString()), def.nAlign, def.nWidth, def.nId);
        SetMasks(list, *header, def);
        if (def.dwData & GCF_HEADERIMAGE)
            list.SetHeaderImage(pos, def.nImage);
        ++pos;
    }
    for (int i = 0; i < nOld; ++i)
        list.DeleteColumn(0);

    list.viewport()->update();
    header->update();
    return true;
}

bool CGridColumnSet::UpdateFromList(CGridListCtrl& list)
{
    if (!list.GetGridHeader())
        return false;
    const int count = list.GetColumnCount();
    // The count is held at zero or above because a negative one would turn into a huge size in the
    // cast.
    m_pShown.assign(static_cast<std::size_t>(std::max(count, 0)), 0);
    // Runs from right to left, so if two columns carry the same identifier, the width of the
    // leftmost one is written last and stays.
    for (int pos = count - 1; pos >= 0; --pos) {
        const int nId = list.GetColumnId(pos);
        m_pShown[static_cast<std::size_t>(pos)] = nId;
        const int index = FindColumn(nId);
        if (index >= 0)
            m_pDefs[static_cast<std::size_t>(index)].nWidth = list.GetColumnWidth(pos);
    }
    return true;
}

QString CGridColumnSet::SectionName(const QString& listName)
{
    return QStringLiteral("GfxLists\\") + listName;
}

void CGridColumnSet::Load(const QString& listName)
{
    const ProfileStore& store = ProfileStore::Current();
    const QString section = SectionName(listName);

    const int nShown = store.GetProfileInt(section, QStringLiteral("NumDef"), 0);
    // No stored layout, or one with nothing shown, leaves the set exactly as its owner built it.
    // The count checks also come before the first change, so a rejected section alters nothing.
    if (nShown <= 0)
        return;
    // A damaged profile can hold any count; bounding the reads keeps Load short.
    const int nDefs = store.GetProfileInt(section, QStringLiteral("DefNum"), -1);
    if (nShown > kMaxStoredCount || nDefs > kMaxStoredCount)
        return;

    m_pShown.clear();
    for (int i = 0; i < nShown; ++i) {
        const int nId = store.GetProfileInt(section, Indexed("DefColId %1", i), -1);
        // A column is shown once, however often a damaged layout lists it.
        if (nId >= 0 && !IsShown(nId))
            m_pShown.push_back(nId);
    }

    // When the count is missing, nDefs is -1 and the loop does not run: the stored order is used
    // with the owner's definitions. The index i only numbers the profile entries; the stored
    // identifier decides which definition receives the values.
    for (int i = 0; i < nDefs; ++i) {
        const int nId = store.GetProfileInt(section, Indexed("ColDef_id_%1", i), -1);
        const int index = nId < 0 ? -1 : FindColumn(nId);
        if (index < 0)
            continue;
        GRIDCOLUMNDEF& def = m_pDefs[static_cast<std::size_t>(index)];
        def.nAlign = store.GetProfileInt(section, Indexed("ColDef_align_%1", i), def.nAlign);
        // A width no header can hold (a damaged layout) leaves the owner's width.
        const int nWidth = store.GetProfileInt(section, Indexed("ColDef_width_%1", i), def.nWidth);
        if (nWidth >= 0 && nWidth <= kMaxStoredWidth)
            def.nWidth = nWidth;
        def.nImage = store.GetProfileInt(section, Indexed("ColDef_image_%1", i), def.nImage);
        def.dwData = static_cast<std::uint32_t>(
            store.GetProfileInt(section, Indexed("ColDef_dwdata_%1", i), static_cast<int>(def.dwData)));
        // Unlike the numbers above, the texts get an empty default instead of the current value,
        // and all three optionals hold a value afterwards, even if it is an empty one.
        def.pszText = store.GetProfileString(section, Indexed("ColDef_text_%1", i), QString());
        def.pszTextDt = store.GetProfileString(section, Indexed("ColDef_textdt_%1", i), QString());
        def.pszDescr = store.GetProfileString(section, Indexed("ColDef_descr_%1", i), QString());
    }
}

void CGridColumnSet::Save(const QString& listName) const
{
    ProfileStore& store = ProfileStore::Current();
    const QString section = SectionName(listName);

    // The counts bound what Load reads, so higher-numbered entries from an earlier, longer layout
    // may stay in the section without effect.
    store.WriteProfileInt(section, QStringLiteral("NumDef"), GetShownCount());
    for (int i = 0; i < GetShownCount(); ++i)
        store.WriteProfileInt(section, Indexed("DefColId %1", i), m_pShown[static_cast<std::size_t>(i)]);

    store.WriteProfileInt(section, QStringLiteral("DefNum"), GetDefCount());
    for (int i = 0; i < GetDefCount(); ++i) {
        const GRIDCOLUMNDEF& def = m_pDefs[static_cast<std::size_t>(i)];
        store.WriteProfileInt(section, Indexed("ColDef_id_%1", i), def.nId);
        store.WriteProfileInt(section, Indexed("ColDef_align_%1", i), def.nAlign);
        store.WriteProfileInt(section, Indexed("ColDef_width_%1", i), def.nWidth);
        store.WriteProfileInt(section, Indexed("ColDef_image_%1", i), def.nImage);
        store.WriteProfileInt(section, Indexed("ColDef_dwdata_%1", i), static_cast<int>(def.dwData));
        // An absent text is written as an empty one, so the difference between the two does not
        // survive a Save and Load.
        store.WriteProfileString(section, Indexed("ColDef_text_%1", i), def.pszText.value_or(QString()));
        store.WriteProfileString(section, Indexed("ColDef_textdt_%1", i), def.pszTextDt.value_or(QString()));
        store.WriteProfileString(section, Indexed("ColDef_descr_%1", i), def.pszDescr.value_or(QString()));
    }
}
