// The column set: definitions, the shown list, the stored layout, and applying
// the set to a grid list and reading it back.

#include "gridlist/gridcolumnset.h"
#include "columnsetexpect.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridlistctrl.h"
#include "platform/profilestore.h"
#include "support/fixtures.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVector>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Save and Load take the short list name, while the profile store is keyed by the full section.
// Raw checks on the settings file further down reach the same section as the group
// GfxLists/TestList, with a forward slash.
const QString kList = QStringLiteral("TestList");
const QString kSection = QStringLiteral("GfxLists\\TestList");

QString Text(const char* s) { return QString::fromUtf8(s); }

// A set the way an owner builds it: ids 0..3, a mix of texts, flags and images.
CGridColumnSet OwnerSet()
{
    // Ids run from 0 to 4 and are added in that order, so here the definition index equals the id.
    // That is why the tests can write GetDef(3) for id 3; in general an id has to go through
    // FindColumn.
    CGridColumnSet set;
    const QString number = Text("#"), first = Text("First Name"), last = Text("Last Name");
    const QString mail = Text("E-mail Address"), mailDt = Text("Mail"), picture = Text("Picture");
    set.AddColumn(0, &number, nullptr, 1, 30, GCF_NUMERIC | GCF_FIXEDWIDTH);
    set.AddColumn(1, &first, nullptr, 0, 100, GCF_SORTABLE | GCF_EDIT);
    set.AddColumn(2, &last, nullptr, 0, 110, GCF_SORTABLE);
    set.AddColumn(3, &mail, &mailDt, 2, 150, GCF_SORTABLE | GCF_DROPDOWN);
    // Id 4 has no label, only header image 3 and a description, and it is left out of the shown
    // list below. Tests use it to check how absent texts and image headers are handled.
    set.AddColumn(4, nullptr, nullptr, 0, 20, GCF_IMAGE | GCF_HEADERIMAGE, 3, &picture);
    const int shown[] = {0, 1, 2, 3};
    set.SetShownColumns(4, shown);
    return set;
}

// Gives a test its own in-memory profile store. The store is reached through the global
// ProfileStore, so the fixture replaces the current one before each test and again afterwards;
// nothing written in one test can be read by the next.
class ColumnSetMemoryStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto store = std::make_unique<MemoryProfileStore>();
        // Take the raw pointer before the move, because the unique_ptr is empty afterwards. The
        // global then owns the store, and m_store is only good until TearDown replaces it.
        m_store = store.get();
        ProfileStore::SetCurrent(std::move(store));
    }
    void TearDown() override { ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>()); }

    // These two write straight into the section, so a test can lay out partial or contradictory
    // stored values that Save would not produce.
    void Int(const char* name, int value) { m_store->WriteProfileInt(kSection, Text(name), value); }
    void Str(const char* name, const char* value) { m_store->WriteProfileString(kSection, Text(name), Text(value)); }

    MemoryProfileStore* m_store = nullptr;
};

} // namespace

TEST(ColumnSet, AddFindShownAndDuplicates)
{
    CGridColumnSet set;
    const QString a = Text("A"), b = Text("B");
    // AddColumn returns the index of the new definition, not its id: ids 5, 7 and 5 give indexes
    // 0, 1 and 2.
    EXPECT_EQ(0, set.AddColumn(5, &a, nullptr, 0, 10, 0));
    EXPECT_EQ(1, set.AddColumn(7, nullptr, nullptr, 1, 20, GCF_SORTABLE));
    EXPECT_EQ(2, set.AddColumn(5, &b, nullptr, 2, 30, 0));   // duplicates are allowed
    EXPECT_EQ(0, set.FindColumn(5));                           // the first one wins
    EXPECT_EQ(1, set.FindColumn(7));
    EXPECT_EQ(-1, set.FindColumn(6));
    EXPECT_FALSE(set.GetDef(1).pszText.has_value());
    EXPECT_EQ(-1, set.GetDef(1).nImage);
    // The two runtime fields start at 0 and -1, the same values a copied set goes back to.
    EXPECT_EQ(0, set.GetDef(1).nRuntime1);
    EXPECT_EQ(-1, set.GetDef(1).nRuntime2);

    const int shown[] = {7, 9};
    EXPECT_TRUE(set.SetShownColumns(2, shown));
    EXPECT_TRUE(set.IsShown(7));
    EXPECT_TRUE(set.IsShown(9));   // an id without a definition is tolerated
    EXPECT_FALSE(set.IsShown(5));

    // A count of zero or less returns false but still empties the shown list, so a false result
    // does not mean that the old list was kept.
    EXPECT_FALSE(set.SetShownColumns(0, shown));
    EXPECT_EQ(0, set.GetShownCount());
    // Fill the list again first, otherwise the zero count after the negative call would prove
    // nothing.
    EXPECT_TRUE(set.SetShownColumns(1, shown));
    EXPECT_FALSE(set.SetShownColumns(-3, shown));
    EXPECT_EQ(0, set.GetShownCount());
}

TEST(ColumnSet, CopyIsDeepAndResetsRuntimeState)
{
    CGridColumnSet source = OwnerSet();
    // Values other than the starting 0 and -1, so that the copy shows whether it reset them or
    // took them over.
    source.GetDef(1).nRuntime1 = 42;
    source.GetDef(1).nRuntime2 = 17;

    CGridColumnSet copy(source);
    ExpectSameDefs(source, copy);
    EXPECT_EQ(source.Shown(), copy.Shown());
    EXPECT_EQ(0, copy.GetDef(1).nRuntime1);
    EXPECT_EQ(-1, copy.GetDef(1).nRuntime2);
    EXPECT_FALSE(copy.GetDef(4).pszText.has_value());   // absent stays absent

    // Change a text, a width and the shown list in the copy. The source must keep its own values,
    // and its runtime state of 42 as well.
    copy.GetDef(1).pszText = Text("Changed");
    copy.GetDef(1).nWidth = 999;
    const int shown[] = {3};
    copy.SetShownColumns(1, shown);
    EXPECT_EQ(Text("First Name"), *source.GetDef(1).pszText);
    EXPECT_EQ(100, source.GetDef(1).nWidth);
    EXPECT_EQ(42, source.GetDef(1).nRuntime1);
    EXPECT_EQ(4, source.GetShownCount());

    // The column format dialog's OK: the set takes the edited definitions.
    source.SwapDefs(copy);
    // The swap goes both ways: the edited label is now in the source and the original label in the
    // copy, so the dialog's set holds the previous definitions afterwards.
    EXPECT_EQ(Text("Changed"), *source.GetDef(1).pszText);
    EXPECT_EQ(Text("First Name"), *copy.GetDef(1).pszText);
}

TEST(ColumnSet, SaveThenLoadThroughSettingsFileRestoresTheLayout)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString iniFile = dir.filePath(QStringLiteral("profile.ini"));
    auto store = std::make_unique<SettingsProfileStore>(iniFile);
    // Kept for the Sync call below, since ownership of the store passes to the global on the next
    // line.
    SettingsProfileStore* settings = store.get();
    ProfileStore::SetCurrent(std::move(store));

    // What the user did in an earlier run: reordered, resized, relabelled.
    CGridColumnSet saved = OwnerSet();
    // This order differs from the definition order, leaves out id 1 and brings in the image column
    // 4, so a Load that merely kept the owner's list of 0, 1, 2, 3 would be noticed.
    const int shown[] = {3, 0, 2, 4};
    saved.SetShownColumns(4, shown);
    GRIDCOLUMNDEF& mail = saved.GetDef(3);
    mail.nWidth = 222;
    mail.nAlign = 1;
    mail.pszText = Text("Posta elettronica");
    mail.pszTextDt = Text("Seconda");
    mail.pszDescr = Text("Descrizione àè");
    // The top bit makes the value negative when it is stored as an int. The check on the raw file
    // casts in the same way before comparing.
    mail.dwData = GCF_SORTABLE | GCF_VALUE | 0x80000000u;   // every bit of the word survives
    saved.GetDef(0).nImage = -1;
    saved.GetDef(2).nImage = 7;
    saved.Save(kList);
    // Push the values out to disk now, because the QSettings object below opens the file on its
    // own.
    settings->Sync();

    // The file holds the value names as they always were.
    {
        QSettings raw(iniFile, QSettings::IniFormat);
        raw.beginGroup(QStringLiteral("GfxLists/TestList"));
        // NumDef counts the shown columns, 4 here, and DefNum further down counts the definitions,
        // 5 here. The two loops over the stored entries are therefore of different lengths.
        EXPECT_EQ(4, raw.value(Text("NumDef")).toInt());
        EXPECT_EQ(3, raw.value(Text("DefColId 0")).toInt());
        EXPECT_EQ(4, raw.value(Text("DefColId 3")).toInt());
        EXPECT_EQ(5, raw.value(Text("DefNum")).toInt());
        // The number at the end of a ColDef name is the index of the definition, and the id is a
        // value of its own. Load can thus match an entry by id even when the owner's order has
        // changed.
        EXPECT_EQ(3, raw.value(Text("ColDef_id_3")).toInt());
        EXPECT_EQ(1, raw.value(Text("ColDef_align_3")).toInt());
        EXPECT_EQ(222, raw.value(Text("ColDef_width_3")).toInt());
        EXPECT_EQ(3, raw.value(Text("ColDef_image_4")).toInt());
        EXPECT_EQ(static_cast<int>(GCF_SORTABLE | GCF_VALUE | 0x80000000u), raw.value(Text("ColDef_dwdata_3")).toInt());
        EXPECT_EQ(Text("Posta elettronica"), raw.value(Text("ColDef_text_3")).toString());
        EXPECT_EQ(Text("Seconda"), raw.value(Text("ColDef_textdt_3")).toString());
        EXPECT_EQ(Text("Descrizione àè"), raw.value(Text("ColDef_descr_3")).toString());
        EXPECT_TRUE(raw.contains(Text("ColDef_text_4")));   // absent label written as ""
        EXPECT_EQ(QString(), raw.value(Text("ColDef_text_4")).toString());
        // Shown entries are named with a space before the number, definition entries with an
        // underscore. Existing files depend on this difference, so the underscore form must not
        // appear for DefColId.
        EXPECT_FALSE(raw.contains(Text("DefColId_0")));
    }

    // The next run: a fresh profile object on the same file, the owner's defaults, then Load.
    ProfileStore::SetCurrent(std::make_unique<SettingsProfileStore>(iniFile));
    // Load works on top of a set that already has its definitions, so the owner has to build the
    // defaults first.
    CGridColumnSet loaded = OwnerSet();
    loaded.Load(kList);
    EXPECT_EQ(std::vector<int>({3, 0, 2, 4}), loaded.Shown());
    // Absent texts come back as empty, present texts.
    for (int i = 0; i < saved.GetDefCount(); ++i) {
        // The saved set still has absent texts where the loaded one has empty texts. Bring it to
        // the same form, or the comparison below would fail on a difference that is expected.
        GRIDCOLUMNDEF& def = saved.GetDef(i);
        def.pszText = def.pszText.value_or(QString());
        def.pszTextDt = def.pszTextDt.value_or(QString());
        def.pszDescr = def.pszDescr.value_or(QString());
    }
    ExpectSameDefs(saved, loaded);
    EXPECT_TRUE(loaded.GetDef(4).pszText.has_value());
    EXPECT_TRUE(loaded.GetDef(4).pszText->isEmpty());

    // Put a memory store back before the temporary directory goes away, so that later tests do not
    // work on a removed file.
    ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
}

TEST_F(ColumnSetMemoryStore, NoStoredLayoutKeepsTheOwnersSet)
{
    CGridColumnSet set = OwnerSet();
    set.Load(kList);
    ExpectSameDefs(OwnerSet(), set);
    EXPECT_EQ(OwnerSet().Shown(), set.Shown());
    // Load only reads: without a stored layout it does not write the defaults into the store.
    EXPECT_EQ(0u, m_store->Size());
}

TEST_F(ColumnSetMemoryStore, CountsThatLoadNothing)
{
    // Each case has one count out of range and the other valid, so a layout that stays unchanged
    // can be traced to that one count. The value 1025 is the first one above the limit.
    struct Case {
        const char* name;
        int numDef;
        int defNum;
    };
    // NumDef <= 0 stops before anything; counts above 1024 mark a damaged section.
    const Case cases[] = {
        {"zero shown", 0, 1},
        {"negative shown", -5, 1},
        {"damaged shown count", 1025, 1},
        {"huge shown count", INT_MAX, 1},
        {"damaged definition count", 1, 1025},
        {"huge definition count", 1, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Int("NumDef", c.numDef);
        // Apart from the counts the stored values are usable. If a bad count slipped through, the
        // shown list would become {2}, or id 1 would get width 555 and the label "Stored".
        Int("DefColId 0", 2);
        Int("DefNum", c.defNum);
        Int("ColDef_id_0", 1);
        Int("ColDef_width_0", 555);
        Str("ColDef_text_0", "Stored");

        CGridColumnSet set = OwnerSet();
        set.Load(kList);
        // The shown list has to survive a bad DefNum too, although NumDef is 1 and its entry is
        // valid. Both counts must therefore be checked before either part of the set is changed.
        EXPECT_EQ(OwnerSet().Shown(), set.Shown());
        ExpectSameDefs(OwnerSet(), set);
    }
}

TEST_F(ColumnSetMemoryStore, ShownListEntries)
{
    // Negative ids are skipped, unknown ids kept, and without definitions (DefNum
    // missing) the owner's definitions stay as they are.
    Int("NumDef", 5);
    Int("DefColId 0", 2);
    Int("DefColId 1", -1);
    Int("DefColId 2", 9);
    // "DefColId 3" missing: read as -1, skipped
    Int("DefColId 4", 0);
    CGridColumnSet set = OwnerSet();
    set.Load(kList);
    // The five entries read as 2, -1, 9, -1 and 0. Dropping the negative ones leaves 2, 9, 0 in
    // stored order, and this replaces the owner's list instead of being added to it.
    EXPECT_EQ(std::vector<int>({2, 9, 0}), set.Shown());
    ExpectSameDefs(OwnerSet(), set);
}

TEST_F(ColumnSetMemoryStore, DefinitionEntries)
{
    // NumDef must be positive here even though the test is about definitions, since Load stops
    // before reading them otherwise.
    Int("NumDef", 1);
    Int("DefColId 0", 1);
    Int("DefNum", 5);
    // Entry 0: unknown id, ignored.
    Int("ColDef_id_0", 17);
    Int("ColDef_width_0", 1);
    // Entry 1: a partial entry for id 1: only the width and the label.
    Int("ColDef_id_1", 1);
    // Entry 1 stores no alignment, image or flags. Missing numbers leave the owner's values in
    // place, which is why the expected set below starts as a plain OwnerSet.
    Int("ColDef_width_1", 140);
    Str("ColDef_text_1", "Nome");
    // Entries 2 and 3 both for id 2: the later wins.
    Int("ColDef_id_2", 2);
    Int("ColDef_width_2", 50);
    Str("ColDef_text_2", "Early");
    Int("ColDef_id_3", 2);
    // Entry 3 changes the definition with id 2, not the one at index 3. Width 60, alignment 2 and
    // "Late" replace the 50 and "Early" that entry 2 had just set.
    Int("ColDef_width_3", 60);
    Int("ColDef_align_3", 2);
    Str("ColDef_text_3", "Late");
    // Entry 4: negative id, ignored.
    Int("ColDef_id_4", -1);

    CGridColumnSet set = OwnerSet();
    set.Load(kList);
    CGridColumnSet expected = OwnerSet();
    // Numbers and texts differ when they are missing from an entry: a number keeps the owner's
    // value, a text turns into a present but empty one.
    GRIDCOLUMNDEF& first = expected.GetDef(1);
    first.nWidth = 140;
    first.pszText = Text("Nome");
    first.pszTextDt = QString();   // missing texts become empty, present texts
    first.pszDescr = QString();
    GRIDCOLUMNDEF& last = expected.GetDef(2);
    last.nWidth = 60;
    last.nAlign = 2;
    last.pszText = Text("Late");
    last.pszTextDt = QString();
    last.pszDescr = QString();
    ExpectSameDefs(expected, set);
    EXPECT_EQ(std::vector<int>({1}), set.Shown());
}

TEST_F(ColumnSetMemoryStore, LeftoverValuesOfALongerLayoutAreIgnored)
{
    CGridColumnSet longer = OwnerSet();
    // The first save writes four shown entries and the second only one, both into the same
    // section.
    longer.Save(kList);
    CGridColumnSet shorter = OwnerSet();
    const int shown[] = {2};
    shorter.SetShownColumns(1, shown);
    shorter.Save(kList);

    CGridColumnSet loaded = OwnerSet();
    loaded.Load(kList);
    // NumDef is 1 after the second save and limits the reading, so the ids 0, 1 and 3 from the
    // longer list must not come back.
    EXPECT_EQ(std::vector<int>({2}), loaded.Shown());
}

namespace {

struct ColumnView {
    int id;
    QString text;
    int width;
    int fmt;
};

// Reads the columns from left to right by position, so the index in the result is the position and
// the id shows which column stands there.
std::vector<ColumnView> Columns(const CGridListCtrl& list)
{
    std::vector<ColumnView> columns;
    for (int pos = 0; pos < list.GetColumnCount(); ++pos) {
        ListColumn column;
        EXPECT_TRUE(list.GetColumn(pos, column));
        columns.push_back({list.GetColumnId(pos), column.text, list.GetColumnWidth(pos), column.fmt});
    }
    return columns;
}

std::vector<int> ColumnIds(const CGridListCtrl& list)
{
    std::vector<int> ids;
    for (int pos = 0; pos < list.GetColumnCount(); ++pos)
        ids.push_back(list.GetColumnId(pos));
    return ids;
}

} // namespace

TEST(ColumnSet, DamagedWidthsAndRepeatedShownIdsInASettingsFileAreIgnoredAndNotSavedBack)
{
    // A layout whose widths no header can hold, and a shown id listed twice.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString iniFile = dir.filePath(QStringLiteral("Pelmora.conf"));
    // Work on a copy, because the test saves into the file at the end and the fixture must stay as
    // it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(PELMORA_FIXTURES_DIR "/damaged_layout_widths.conf"), iniFile));
    // QFile::copy also copies the permissions. If the fixture is read-only, the copy would be too,
    // and Save could not write it.
    QFile::setPermissions(iniFile, QFile::ReadOwner | QFile::WriteOwner);
    ProfileStore::SetCurrent(std::make_unique<SettingsProfileStore>(iniFile));

    CGridColumnSet set = OwnerSet();
    set.Load(kList);
    EXPECT_EQ(Text("Nome"), set.GetDef(1).pszText.value_or(QString()));  // the file was read
    // A repeated id is kept once. Only the widths are refused in the definitions: the label "Nome"
    // is taken while the widths stay at the owner's 30, 100 and 110.
    EXPECT_EQ(std::vector<int>({0, 1, 2}), set.Shown());
    EXPECT_EQ(30, set.GetDef(0).nWidth);
    EXPECT_EQ(100, set.GetDef(1).nWidth);
    EXPECT_EQ(110, set.GetDef(2).nWidth);

    CGridListCtrl list;
    list.InitHeaderAndTip();
    ASSERT_TRUE(set.Apply(list));
    ASSERT_EQ(3, list.GetColumnCount());
    Rect cell;
    // GetCellRect needs an existing row, so insert one. Its column rectangle then shows the widths
    // as the list really lays them out.
    list.InsertItemWithData(0, 1);
    list.GetCellRect(0, 2, cell);
    // Column 2 starts after the first two, 30 + 100 = 130, and ends 110 further on, at 240.
    EXPECT_EQ(130, cell.left);
    EXPECT_EQ(240, cell.right);

    // What goes back to the file is the sound layout.
    ASSERT_TRUE(set.UpdateFromList(list));
    set.Save(kList);
    // Take the store out of use before the file is opened separately below, as this test does not
    // call Sync.
    ProfileStore::SetCurrent(std::make_unique<MemoryProfileStore>());
    QSettings raw(iniFile, QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("GfxLists/TestList"));
    EXPECT_EQ(3, raw.value(Text("NumDef")).toInt());
    EXPECT_EQ(30, raw.value(Text("ColDef_width_0")).toInt());
    EXPECT_EQ(110, raw.value(Text("ColDef_width_2")).toInt());
}

TEST(ColumnSetOnGrid, WithoutHeaderNothingChanges)
{
    CGridListCtrl list;   // InitHeaderAndTip not called: no grid header
    ASSERT_EQ(nullptr, list.GetGridHeader());
    // A marker value: Apply clears the list's masks when it works, so finding 0x8 afterwards shows
    // that it gave up before touching anything.
    list.m_dwEditMask = 0x8;
    CGridColumnSet set = OwnerSet();
    EXPECT_FALSE(set.Apply(list));
    EXPECT_EQ(0x8u, list.m_dwEditMask);
    EXPECT_EQ(0, list.GetColumnCount());
    EXPECT_FALSE(set.UpdateFromList(list));
    EXPECT_EQ(OwnerSet().Shown(), set.Shown());
    ExpectSameDefs(OwnerSet(), set);
}

TEST(ColumnSetOnGrid, ApplyBuildsTheShownColumnsAndMasks)
{
    CGridListCtrl list;
    list.InitHeaderAndTip();
    CGridHeaderCtrl* header = list.GetGridHeader();
    ASSERT_NE(nullptr, header);
    // Columns and masks from an earlier layout.
    list.InsertGridColumn(0, Text("old a"), 0, 40, 7);
    // Ids 7 and 8 are not in the new layout, and their mask bits are set below. Both the columns
    // and the bits must be gone after Apply.
    list.InsertGridColumn(1, Text("old b"), 0, 40, 8);
    list.m_dwEditMask = 1u << 7;
    list.m_dwValueMask = 1u << 8;
    header->m_dwNoArrowMask = 1u << 20;   // the header's masks are never cleared

    CGridColumnSet set = OwnerSet();
    const QString wide = Text("Id 35");
    // An id above 31 does not fit a 32-bit mask directly, so it shares a bit with a lower id: 35 &
    // 31 = 3, the same bit as id 3.
    set.AddColumn(35, &wide, nullptr, 0, 60, GCF_EDIT | GCF_NOSORTARROW | GCF_VALUE);
    // 9 has no definition: no column and no gap.
    const int shown[] = {3, 9, 0, 4, 1, 35};
    set.SetShownColumns(6, shown);
    ASSERT_TRUE(set.Apply(list));

    const std::vector<ColumnView> columns = Columns(list);
    // Six ids are shown, and the one without a definition drops out, which leaves five columns at
    // positions 0 to 4.
    ASSERT_EQ(5u, columns.size());
    const int ids[] = {3, 0, 4, 1, 35};
    const int widths[] = {150, 30, 20, 100, 60};
    // The definition's alignment 1 becomes right and 2 becomes centred: id 3 has 2, id 0 has 1,
    // the others 0.
    const int formats[] = {LVCFMT_CENTER, LVCFMT_RIGHT, LVCFMT_LEFT, LVCFMT_LEFT, LVCFMT_LEFT};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids[i], columns[i].id);
        EXPECT_EQ(widths[i], columns[i].width);
        EXPECT_EQ(formats[i], columns[i].fmt & LVCFMT_JUSTIFYMASK);
        EXPECT_TRUE(header->Item(static_cast<int>(i))->fmt & HDF_OWNERDRAW);
    }
    EXPECT_EQ(Text("E-mail Address"), columns[0].text);
    EXPECT_EQ(Text("#"), columns[1].text);
    EXPECT_EQ(Text("3_"), header->Item(2)->text);   // header image 3 in place of the label

    // Bits by identifier (& 31): 35 lands on bit 3.
    EXPECT_EQ(1u << 3, list.m_dwDropDownMask);
    // Bit 1 comes from id 1 and bit 3 from id 35, not from id 3, which has no edit flag. Bit 7 of
    // the earlier layout is gone.
    EXPECT_EQ((1u << 1) | (1u << 3), list.m_dwEditMask);
    EXPECT_EQ(1u << 0, list.m_dwNumericMask);
    EXPECT_EQ(1u << 3, list.m_dwValueMask);
    EXPECT_EQ(1u << 4, list.m_dwImageMask);
    EXPECT_EQ(0u, list.m_dwDropListMask);
    // The direction mask by identifier: sortable ids 1 and 3 start "ascending".
    EXPECT_EQ((1u << 1) | (1u << 3), header->m_dwAscendingMask);
    EXPECT_TRUE(header->IsSortAscending(1));
    // Bit 20 was set before Apply and survives, and id 35 adds bit 3. Whoever reuses a header for
    // another layout has to reckon with such old bits.
    EXPECT_EQ((1u << 20) | (1u << 3), header->m_dwNoArrowMask);
    EXPECT_EQ(1u << 0, header->m_dwFixedWidthMask);

    // Applying again replaces the columns instead of adding to them.
    const int fewer[] = {2, 1};
    set.SetShownColumns(2, fewer);
    ASSERT_TRUE(set.Apply(list));
    EXPECT_EQ(std::vector<int>({2, 1}), ColumnIds(list));
    // Id 35 is no longer shown, so its edit bit 3 goes away although its definition is still in
    // the set. The masks follow the shown columns only.
    EXPECT_EQ(1u << 1, list.m_dwEditMask);
}

TEST_F(ColumnSetMemoryStore, MovedAndResizedColumnsAreReadBackAndSaved)
{
    CGridListCtrl list;
    list.InitHeaderAndTip();
    // The list hands out the set that its own ApplyColumnSet uses, so the owner's definitions are
    // assigned into it rather than kept in a separate object.
    CGridColumnSet* set = list.CreateColumnSet();
    *set = OwnerSet();
    const int shown[] = {0, 1, 7, 2, 3};   // 7 has no definition
    set->SetShownColumns(5, shown);
    list.ApplyColumnSet();
    ASSERT_EQ(std::vector<int>({0, 1, 2, 3}), ColumnIds(list));

    // The user drags "E-mail Address" before "First Name" and widens "Last Name".
    int from = 3, to = 1;
    // MoveColumn takes its positions by reference and may change them, hence the variables instead
    // of plain numbers.
    list.MoveColumn(from, to);
    ASSERT_EQ(std::vector<int>({0, 3, 1, 2}), ColumnIds(list));
    // After the move position 3 holds id 2, "Last Name". Widths are set by position, so this line
    // must stay after the move.
    list.SetColumnWidth(3, 175);

    ASSERT_TRUE(set->UpdateFromList(list));
    EXPECT_EQ(std::vector<int>({0, 3, 1, 2}), set->Shown());   // 7 dropped
    // The width of position 3 has to arrive in the definition of id 2. Reading back goes by column
    // id, since positions and definition indexes no longer agree.
    EXPECT_EQ(175, set->GetDef(set->FindColumn(2)).nWidth);
    set->Save(kList);
    EXPECT_EQ(4, m_store->GetProfileInt(kSection, Text("NumDef"), 0));
    EXPECT_EQ(3, m_store->GetProfileInt(kSection, Text("DefColId 1"), -1));
    EXPECT_EQ(1, m_store->GetProfileInt(kSection, Text("DefColId 2"), -1));

    // The next run restores the same columns.
    CGridListCtrl next;
    next.InitHeaderAndTip();
    CGridColumnSet* restored = next.CreateColumnSet();
    *restored = OwnerSet();
    restored->Load(kList);
    next.ApplyColumnSet();
    EXPECT_EQ(std::vector<int>({0, 3, 1, 2}), ColumnIds(next));
    // The width returns with its id: the restored order puts id 2 at position 3 again, now 175
    // wide instead of 110.
    EXPECT_EQ(175, next.GetColumnWidth(3));
}
