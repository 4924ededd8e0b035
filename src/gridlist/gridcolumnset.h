#pragma once
// CGridColumnSet: every column a grid list can show, the shown columns in display
// order, and the layout the user keeps in the profile under "GfxLists\<list name>".

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class CGridListCtrl;

// One column a grid list can show.
struct GRIDCOLUMNDEF {
    int nId = 0;               // sub-item number; per-column masks use bit (nId & 31)
    int nAlign = 0;            // 0 left, 1 right, 2 centre
    int nWidth = 0;            // pixels
    int nImage = -1;           // header image with GCF_HEADERIMAGE, -1 for none
    std::uint32_t dwData = 0;  // GCF_ flags
    std::optional<QString> pszText;    // label
    std::optional<QString> pszTextDt;  // second label, kept with the layout only
    std::optional<QString> pszDescr;   // name of an image column in the column dialogs
    // Run-time state, never stored.
    int nRuntime1 = 0;
    int nRuntime2 = -1;
};

// Flags of GRIDCOLUMNDEF::dwData.
constexpr std::uint32_t GCF_DROPLIST = 0x001, GCF_DROPDOWN = 0x002, GCF_EDIT = 0x004, GCF_NUMERIC = 0x008,
                        GCF_VALUE = 0x010, GCF_SORTABLE = 0x020, GCF_IMAGE = 0x040, GCF_NOSORTARROW = 0x080,
                        GCF_FIXEDWIDTH = 0x100, GCF_HEADERIMAGE = 0x200;

class CGridColumnSet final {
public:
    // A stored count above this marks a damaged profile section, which Load ignores.
    static constexpr int kMaxStoredCount = 1024;
    // A stored width above this (or below 0) is damaged too, and Load ignores it.
    static constexpr int kMaxStoredWidth = 32767;

    CGridColumnSet() = default;
    // Deep copy; the copies' run-time integers start as on creation.
    CGridColumnSet(const CGridColumnSet& other);
    CGridColumnSet& operator=(const CGridColumnSet& other);
    CGridColumnSet(CGridColumnSet&&) noexcept = default;
    CGridColumnSet& operator=(CGridColumnSet&&) noexcept = default;
    ~CGridColumnSet() = default;

    // Appends a definition (null texts stay absent) and returns its definition index.
    int AddColumn(int nId, const QString* pszText, const QString* pszTextDt, int nAlign, int nWidth,
                  std::uint32_t dwData, int nImage = -1, const QString* pszDescr = nullptr);
    // Index of the first definition with identifier nId, or -1.
    int FindColumn(int nId) const;
    bool IsShown(int nId) const;
    // Replaces the shown list; false (and an empty list) when nCount <= 0.
    bool SetShownColumns(int nCount, const int* pIds);

    // Rebuilds the list's columns and masks from the shown list; false without a header.
    bool Apply(CGridListCtrl& list);
    // Takes the column order and widths back from the list; false without a header.
    bool UpdateFromList(CGridListCtrl& list);

    // Read and write the layout in the current profile store.
    void Load(const QString& listName);
    void Save(const QString& listName) const;
    static QString SectionName(const QString& listName);

    // Definitions in the order they were added (m_nDefs / m_pDefs).
    int GetDefCount() const { return static_cast<int>(m_pDefs.size()); }
    const GRIDCOLUMNDEF& GetDef(int nIndex) const { return m_pDefs.at(static_cast<std::size_t>(nIndex)); }
    // The column format dialog edits definitions in place.
    GRIDCOLUMNDEF& GetDef(int nIndex) { return m_pDefs.at(static_cast<std::size_t>(nIndex)); }
    const std::vector<GRIDCOLUMNDEF>& Defs() const { return m_pDefs; }
    // Exchanges all definitions with other (the column format dialog's OK).
    void SwapDefs(CGridColumnSet& other) noexcept { m_pDefs.swap(other.m_pDefs); }

    // Identifiers of the shown columns, left to right (m_nShown / m_pShown).
    int GetShownCount() const { return static_cast<int>(m_pShown.size()); }
    int GetShownId(int nPos) const { return m_pShown.at(static_cast<std::size_t>(nPos)); }
    const std::vector<int>& Shown() const { return m_pShown; }

private:
    std::vector<GRIDCOLUMNDEF> m_pDefs;
    std::vector<int> m_pShown;
};
