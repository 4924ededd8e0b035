// Sorting the grid's rows by a column: keys, comparisons, header clicks and the
// header's remembered directions.
#include "gridlist/gridcolumnset.h"
#include "gridlist/gridheaderctrl.h"
#include "gridlist/gridsorter.h"
#include "gridfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>

namespace {

// ToNumber skips leading blanks, takes an optional sign and stops at the first character that is
// not a digit, so "(555) 123" gives 0 and "1.234.567" gives 1. ToValue reads across dots, so the
// same text gives 1234567 and "12.50" gives 1250, but a comma still ends it: "1,5" gives 1. Both
// stop at 2147483647 instead of wrapping when the digits exceed 32 bits.
TEST(GridSorterKeys, NumbersAndValuesAreReadTheWayAtoiReadsThem)
{
    struct Case { const char* text; std::int32_t number; std::int32_t value; };
    const Case table[] = {
        {"42", 42, 42},          {" 42", 42, 42},         {"42 Main St", 42, 42},  {"(555) 123", 0, 0},
        {"", 0, 0},              {"-7", -7, -7},          {"+3x", 3, 3},           {"1.234.567", 1, 1234567},
        {"12.50", 12, 1250},     {"1,5", 1, 1},           {"99999999999", 2147483647, 2147483647},
    };
    for (const Case& c : table) {
        EXPECT_EQ(CGridSorter::ToNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(CGridSorter::ToValue(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

// The '_' rows fix the direction of the folding. '_' (0x5F) lies between 'Z' (0x5A) and 'a'
// (0x61), so "Z" comes after "_x" only because capitals are folded down to small letters; folding
// upwards would turn both "_x" rows round.
TEST(GridSorterKeys, TextComparisonFoldsOnlyAsciiCapitals)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case table[] = {
        {"smith", "Smith", 0}, {"_x", "a", -1}, {"Z", "_x", 1}, {"Ann", "Anna", -1}, {"b", "A", 1}, {"", "", 0},
    };
    for (const Case& c : table) {
        const int result = CGridSorter::CompareNoCase(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is compared, since its size carries no promise.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

// A grid with an unsortable first column, a text, a numeric and a value column.
class GridSortTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_texts = {{"1", "smith", "42", "1.234.567"}, {"2", "_x", "-7", "999"}, {"3", "Adams", "(555) 123", "12.50"}};
        // Texts are looked up by the row's item data, not by its row number, so a text travels
        // with its row when a sort moves it. Item data count from 1; the range check keeps a 0
        // from wrapping round to a huge index.
        m_window.owner.text = [this](int row, int column) {
            const std::uint32_t data = m_window.grid->GetItemData(row);
            return data >= 1 && data <= m_texts.size() ? QString::fromUtf8(m_texts[data - 1][column]) : QString();
        };
        CGridColumnSet* set = m_window.grid->CreateColumnSet();
        const QString labels[] = {QString(), QStringLiteral("Name"), QStringLiteral("Number"), QStringLiteral("Value")};
        // Each column id equals its index in m_texts and its position on screen, which lets the
        // tests pass one number to SortColumn, ClickHeader and the owner's callback. Column 0 has
        // no sortable flag, and the flags of columns 2 and 3 choose ToNumber or ToValue in place
        // of the text comparison.
        const std::uint32_t flags[] = {GCF_NOSORTARROW | GCF_FIXEDWIDTH, GCF_SORTABLE, GCF_SORTABLE | GCF_NUMERIC,
                                       GCF_SORTABLE | GCF_VALUE};
        for (int id = 0; id < 4; ++id)
            set->AddColumn(id, &labels[id], nullptr, 0, 60, flags[id]);
        const int shown[] = {0, 1, 2, 3};
        // The columns must be in the set before they are chosen as shown, and the set is applied
        // before the rows are added and the window appears.
        set->SetShownColumns(4, shown);
        m_window.grid->ApplyColumnSet();
        m_window.AddRows(3);
        m_window.ShowUnfocused();
    }
    // The first column's texts from the top row down: the contacts' order on screen.
    std::string Order() const
    {
        // Column 0 of m_texts spells the row's item data, so "132" means that the rows with item
        // data 1, 3 and 2 stand from top to bottom. Each row must carry item data from 1 to 3, as
        // the index is not checked here.
        std::string order;
        for (int row = 0; row < m_window.grid->GetItemCount(); ++row)
            order += m_texts[m_window.grid->GetItemData(row) - 1][0];
        return order;
    }
    CGridHeaderCtrl& Header() const { return *m_window.grid->GetGridHeader(); }
    // A press and release on the header item at position, as the user clicks it.
    void ClickHeader(int position)
    {
        // The middle of the item keeps the click off its edges, where the column dividers are.
        const Rect rc = Header().GetItemRect(position);
        QTest::mouseClick(&Header(), Qt::LeftButton, {}, QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    }

    // Declared before the window so that it is destroyed after it: the owner's callback reads
    // these texts for as long as the window lives.
    std::vector<std::array<const char*, 4>> m_texts;
    GridWindow m_window;
};

TEST_F(GridSortTest, FirstHeaderClickSortsDescendingAndTheNextAscending)
{
    // Applying the layout marked every sortable column as last sorted ascending.
    EXPECT_TRUE(Header().IsSortAscending(1));
    // Row 0 holds item data 1 ("smith"), the value looked for after the sort through the selected
    // row.
    m_window.grid->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // A click reverses the remembered direction, which is ascending after the layout was applied,
    // so the first one sorts descending. '_' sorts below the folded letters, which puts "_x" last
    // here and first after the second click.
    ClickHeader(1);
    EXPECT_EQ(Order(), "132") << "smith, Adams, _x: descending, case ignored, '_' after the capitals";
    EXPECT_EQ(Header().GetSortColumn(), 1);
    EXPECT_FALSE(Header().IsSortAscending(1));
    // The selected contact keeps its selection wherever it moved, and its own item data.
    EXPECT_EQ(m_window.grid->GetItemData(m_window.grid->GetNextItem(-1, LVNI_SELECTED)), 1u);

    ClickHeader(1);
    EXPECT_EQ(Order(), "231");
    EXPECT_TRUE(Header().IsSortAscending(1));
    EXPECT_EQ(m_window.owner.columnClicks, (std::vector<int>{1, 1})) << "the owner still hears the clicks";
}

TEST_F(GridSortTest, NumericAndValueColumnsCompareNumbers)
{
    // The texts read as 42, -7 and 0, so ascending order is 2, 3, 1. Compared as text, '(' comes
    // before '-' and '-' before '4', which would give "321".
    m_window.grid->SortColumn(2, true);
    EXPECT_EQ(Order(), "231") << "-7, 0, 42";
    // The values are 1234567, 999 and 1250. Both a text comparison and ToNumber, which reads 1,
    // 999 and 12, would give "132" instead, so this order shows that the value flag is honoured.
    m_window.grid->SortColumn(3, true);
    EXPECT_EQ(Order(), "231") << "999, 1250, 1234567";
    m_window.grid->SortColumn(3, false);
    EXPECT_EQ(Order(), "132");
}

TEST_F(GridSortTest, AnUnsortableColumnAndAGridWithoutTheStyleDoNothing)
{
    ClickHeader(0);
    EXPECT_EQ(Order(), "123");
    // -1 means that no column has been sorted yet; the directions remembered when the layout was
    // applied do not count as a sort.
    EXPECT_EQ(Header().GetSortColumn(), -1);

    // The first argument holds the style bits to remove and the second those to add. Column 1 is
    // itself sortable, so only the missing grid style keeps the click from sorting.
    m_window.grid->ModifyGridStyle(GLS_SORTABLE, 0);
    ClickHeader(1);
    EXPECT_EQ(Order(), "123");
}

TEST_F(GridSortTest, MenuCommandsSortTheColumnUnderTheMenuAndSetTheNextClicksDirection)
{
    m_window.grid->SetHeaderMenuColumn(-1);
    m_window.grid->OnSortAscending();
    EXPECT_EQ(Order(), "123") << "opened over empty header space: nothing to sort";

    // The menu commands take no column of their own; they act on the one set here, which stays set
    // for the later OnSortDescending too.
    m_window.grid->SetHeaderMenuColumn(1);
    m_window.grid->OnSortAscending();
    EXPECT_EQ(Order(), "231");
    ClickHeader(1);
    EXPECT_EQ(Order(), "132") << "after Sort ascending a click sorts descending";
    m_window.grid->OnSortDescending();
    ClickHeader(1);
    EXPECT_EQ(Order(), "231") << "after Sort descending a click sorts ascending";
}

// How the owner gives the texts a sort reads, and how the rows' item data lie.
enum class SortTexts { Shown, Utf8ForEveryRow, Utf8ForSomeRows };
// DenseShuffled gives the values 1 to 600 in mixed order. FarApartShuffled spreads them over
// nearly the whole 32-bit range: the largest, 599 * 7000003 + 5 = 4193001802, still fits, so no
// two rows collide. Shared gives three rows each of the values 1 to 200.
enum class ItemDataLayout { DenseShuffled, FarApartShuffled, Shared };

// Many rows with texts that tie, share long beginnings, differ only in case or
// only in diacritics, hold zero units or are empty: the rows end in the order a
// stable sort of the rows as they stood gives, by the folded text comparison, by
// number or by value, both ways; whether the owner answers with the shown texts
// or with their UTF-8 bytes, and whatever the rows' item data (the order the
// keys are read in).
TEST(GridSorterOrder, ManyRowsEndAsAStableSortOfTheirTexts)
{
    for (const SortTexts mode : {SortTexts::Shown, SortTexts::Utf8ForEveryRow, SortTexts::Utf8ForSomeRows})
        for (const ItemDataLayout layout :
             {ItemDataLayout::DenseShuffled, ItemDataLayout::FarApartShuffled, ItemDataLayout::Shared}) {
            SCOPED_TRACE(testing::Message() << "texts " << static_cast<int>(mode) << ", item data " << static_cast<int>(layout));
            // Seeded anew with a fixed number for each combination, so a failure can be repeated
            // and does not depend on the combinations run before it.
            std::mt19937 random(42);
            const QString pieces[] = {QStringLiteral("Mari"), QStringLiteral("mari"), QStringLiteral("MARIA"),
                                      QStringLiteral("Ma"),   QStringLiteral("a"),    QStringLiteral("_"),
                                      QStringLiteral("-1"),   QStringLiteral("12"),   QStringLiteral(" 7"),
                                      QStringLiteral("1.5"),  QString(QChar(0)),      QStringLiteral("\u00e9"),
                                      QString(),              QStringLiteral("\u00c9mile"), QStringLiteral("Emile"),
                                      QStringLiteral("Stra\u00dfe")};
            constexpr int kRows = 600;
            // Row i shows texts[i % kTexts] and carries data[i]; with shared item data
            // the rows with equal data show equal texts.
            const int kTexts = layout == ItemDataLayout::Shared ? 200 : kRows;
            std::vector<QString> texts(static_cast<std::size_t>(kTexts));
            // Each text joins none to three pieces. None gives an empty text, and the small stock
            // of pieces makes equal texts and long common beginnings frequent.
            for (QString& text : texts)
                for (int n = static_cast<int>(random() % 4); n > 0; --n)
                    text += pieces[random() % std::size(pieces)];
            std::vector<std::uint32_t> data(kRows);
            std::vector<std::uint32_t> shuffled(kRows);
            std::iota(shuffled.begin(), shuffled.end(), 0u);
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            std::map<std::uint32_t, std::size_t> textOf;
            for (int i = 0; i < kRows; ++i) {
                const std::uint32_t k = shuffled[static_cast<std::size_t>(i)];
                data[static_cast<std::size_t>(i)] = layout == ItemDataLayout::DenseShuffled    ? k + 1
                                                    : layout == ItemDataLayout::FarApartShuffled ? k * 7000003u + 5
                                                                                                 : 1 + i % kTexts;
                // Maps item data back to the index of the text, the only link that survives the
                // rows being moved. With shared data, rows 0, 200 and 400 all carry 1 and all
                // write index 0, so the repeated writes agree.
                textOf[data[static_cast<std::size_t>(i)]] = static_cast<std::size_t>(i % kTexts);
            }
            // Encoded once, before the window is created, so the bytes handed to the grid outlive
            // it and are never temporaries. std::string keeps its length, so zero units inside a
            // text survive.
            std::vector<std::string> utf8;
            for (const QString& text : texts)
                utf8.push_back(text.toStdString());

            GridWindow window;
            const auto textOfRow = [&](int row) -> std::size_t { return textOf.at(window.grid->GetItemData(row)); };
            window.owner.text = [&](int row, int) { return texts[textOfRow(row)]; };
            // A sort first asks with a negative row whether the owner supplies bytes at all;
            // returning 1 accepts. It then asks row by row, and a 0 there sends that single row
            // back to its shown text. In the mixed mode text 3 is therefore read as shown and text
            // 4 as bytes, and both kinds of key must compare alike.
            window.grid->m_pfnCellInfo = [&](GRIDCELLREQUEST& request) {
                if (request.nKind != GCR_SORTTEXT || mode == SortTexts::Shown)
                    return 0;
                if (request.nRow < 0)
                    return 1;
                const std::size_t text = textOf.at(request.dwItemData);
                if (mode == SortTexts::Utf8ForSomeRows && text % 3 == 0)
                    return 0;
                request.svUtf8Text = utf8[text];
                return 1;
            };
            window.AddColumns({100});
            for (int i = 0; i < kRows; ++i)
                window.grid->InsertItemWithData(i, data[static_cast<std::size_t>(i)]);
            window.grid->ModifyGridStyle(0, GLS_SORTABLE);

            for (const int kind : {0, 1, 2}) {  // text, number, value
                // Bit 0 stands for column 0, the only column. With both masks clear the column is
                // compared as text.
                window.grid->m_dwNumericMask = kind == 1 ? 1u : 0u;
                window.grid->m_dwValueMask = kind == 2 ? 1u : 0u;
                // Each sort starts from the order the previous one left, so the last ascending
                // pass meets its ties in the order the descending pass gave them.
                for (const bool ascending : {true, false, true}) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << (ascending ? " ascending" : " descending"));
                    // Taken from the rows before SortColumn runs, because a stable result depends
                    // on the order in which the ties stood.
                    std::vector<int> expected(kRows);
                    for (int row = 0; row < kRows; ++row)
                        expected[static_cast<std::size_t>(row)] = static_cast<int>(textOfRow(row));
                    // Descending swaps the operands rather than reversing the finished order.
                    // Reversing would also turn ties round, whereas rows that compare equal must
                    // keep their present order in both directions.
                    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                        const QString& x = texts[static_cast<std::size_t>(ascending ? a : b)];
                        const QString& y = texts[static_cast<std::size_t>(ascending ? b : a)];
                        if (kind == 1)
                            return CGridSorter::ToNumber(x) < CGridSorter::ToNumber(y);
                        if (kind == 2)
                            return CGridSorter::ToValue(x) < CGridSorter::ToValue(y);
                        return CGridSorter::CompareText(x, CGridSorter::FoldForSort(x), y, CGridSorter::FoldForSort(y)) < 0;
                    });
                    window.grid->SortColumn(0, ascending);
                    // Text indexes are compared, not the texts, so two rows with equal texts but
                    // different indexes still show whether their order was kept. Rows with shared
                    // item data have the same index and cannot be told apart.
                    for (int row = 0; row < kRows; ++row)
                        ASSERT_EQ(static_cast<int>(textOfRow(row)), expected[static_cast<std::size_t>(row)]) << "row " << row;
                }
            }
        }
}

// The texts a sort reads: a text the list stores for a row wins over the owner's
// bytes, every other row's text is read once, and an owner that declines the
// first question is asked nothing more.
TEST(GridSorterOrder, StoredTextsWinAndEachRowIsReadOnce)
{
    const std::vector<std::string> bytes = {"b", "a", "c", "d"};
    for (const bool ownerAnswers : {true, false}) {
        SCOPED_TRACE(ownerAnswers ? "owner answers with bytes" : "owner declines");
        GridWindow window;
        window.owner.text = [&](int row, int) { return QString::fromStdString(bytes[window.grid->GetItemData(row) - 1]); };
        int requests = 0;
        window.grid->m_pfnCellInfo = [&](GRIDCELLREQUEST& request) {
            if (request.nKind != GCR_SORTTEXT)
                return 0;
            // Counts the opening question as well as the requests for single rows.
            ++requests;
            if (!ownerAnswers)
                return 0;
            if (request.nRow >= 0)
                request.svUtf8Text = bytes[request.dwItemData - 1];
            return 1;
        };
        window.AddColumns({100});
        window.AddRows(4);
        // Stores a text in the list for the row with item data 1, whose owner's text is "b". If
        // the owner's text won, the order would be "2134".
        window.grid->SetItemText(0, 0, QStringLiteral("z"));
        // Reset after the setup, so that only the calls made by the sort are counted.
        window.owner.dispInfoCalls = 0;
        window.grid->SortColumn(0, true);
        std::string order;
        for (int row = 0; row < 4; ++row)
            order += std::to_string(window.grid->GetItemData(row));
        EXPECT_EQ(order, "2341") << "a, c, d, then the stored z";
        // One opening question, then one request for each of the three rows without a stored text.
        // After a refusal there is only the opening question, and those three texts come through
        // the ordinary display request instead.
        EXPECT_EQ(requests, ownerAnswers ? 1 + 3 : 1);
        EXPECT_EQ(window.owner.dispInfoCalls, ownerAnswers ? 0 : 3);
    }
}

} // namespace

// Folding places "Émile" before "Zoe", although É (U+00C9) lies above Z (U+005A). When the folded
// texts are equal the originals decide, still without regard to ASCII case: "Emile" comes before
// "Émile", while "smith" and "Smith" remain a tie that a stable sort leaves as it stood.
TEST(GridSorterKeys, TextsSortWithCaseAndDiacriticsFoldedAndAsciiAsBefore)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case table[] = {
        {"Émile", "Zoe", -1}, {"Šimon", "Smith", -1}, {"Ölund", "Olsen", 1}, {"Ölund", "Oz", -1},
        {"émile", "Emily", -1}, {"Straße", "Strasse", 1}, {"Øster", "Ostby", 1}, {"Łukasz", "Lucas", 1},
        // Equal when folded: the code units of the texts decide, ASCII first.
        {"Emile", "Émile", -1}, {"émile", "Émile", 1}, {"Émile", "Émile", 0},
        // ASCII texts keep the order of the case-insensitive comparison.
        {"_x", "a", -1}, {"Z", "_x", 1}, {"smith", "Smith", 0}, {"Ann", "Anna", -1},
    };
    for (const Case& c : table) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        // The folded forms are passed in beside the originals, so a caller can fold each text once
        // and reuse it for many comparisons; each form must belong to the text before it.
        const int result = CGridSorter::CompareText(a, CGridSorter::FoldForSort(a), b, CGridSorter::FoldForSort(b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
    }
}

namespace {

TEST(GridSortNames, NamesWithDiacriticsSortAmongThePlainOnesBothWays)
{
    const std::vector<QString> names = {QStringLiteral("Zoe"),   QStringLiteral("Šimon"), QStringLiteral("Émile"),
                                        QStringLiteral("adam"),  QStringLiteral("Ölund"), QStringLiteral("Emile"),
                                        QStringLiteral("Olsen")};
    GridWindow w;
    // Found by item data, which AddRows numbers from 1, so each name stays with its row through
    // both sorts.
    w.owner.text = [&](int row, int) { return names[w.grid->GetItemData(row) - 1]; };
    w.grid->InsertGridColumn(0, QStringLiteral("Name"), 0, 100, 0);
    w.AddRows(static_cast<int>(names.size()));
    auto order = [&w] {
        QStringList shown;
        for (int row = 0; row < w.grid->GetItemCount(); ++row)
            shown << w.grid->GetCellText(row, 0);
        return shown.join(QLatin1Char(' '));
    };
    w.grid->SortColumn(0, true);
    EXPECT_EQ(order(), QStringLiteral("adam Emile Émile Olsen Ölund Šimon Zoe"));
    w.grid->SortColumn(0, false);
    // The exact reverse of the ascending order, as no two names compare equal: even "Emile" and
    // "Émile", which fold to the same text, are separated by their original letters and change
    // places.
    EXPECT_EQ(order(), QStringLiteral("Zoe Šimon Ölund Olsen Émile Emile adam"));
}

} // namespace
