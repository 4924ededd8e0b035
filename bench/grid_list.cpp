// Scale of the grid list: inserting callback rows, painting one page, scrolling
// a page, with 100 and 100,000 rows, the memory a callback row costs, and sorting
// 100,000 rows by a text and by a numeric column; with the rows grouped: opening
// and closing a category, regrouping, a page paint.

#include "gridlist/gridcategoryset.h"
#include "gridlist/gridlistctrl.h"

#include "qtbenchmain.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 29;
constexpr int kColumnWidth = 60;
constexpr int kPageRows = 40;

struct Owner final : ListCtrlOwner {
    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        info.text = QStringLiteral("Cell %1.%2").arg(info.iItem).arg(info.iSubItem);
    }
};

// A grid showing 40 rows of 29 columns at once.
struct BenchGrid {
    Owner owner;
    std::unique_ptr<CGridListCtrl> grid = std::make_unique<CGridListCtrl>();
    QFont cellFont = QApplication::font();
    QImage canvas;

    explicit BenchGrid(int rows)
    {
        grid->SetOwner(&owner);
        grid->setFrameShape(QFrame::NoFrame);
        grid->InitHeaderAndTip();
        for (int c = 0; c < kColumns; ++c)
            grid->InsertGridColumn(c, QStringLiteral("Column %1").arg(c), 0, kColumnWidth, c);
        grid->m_pfnCellInfo = [this](GRIDCELLREQUEST& r) {
            if (r.nKind != GCR_CELLFORMAT)
                return 0;
            r.nFlags = (r.nColumnId % 3 == 0) ? GCF_USE_COLOR : GCF_USE_FONT;
            r.crText = QColor(0, 0, 255);
            r.hFont = &cellFont;
            return 1;
        };
        grid->ModifyGridStyle(GLS_SCROLLBARS, 0);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->resize(kColumns * kColumnWidth, grid->GetHeaderHeight() + kPageRows * 17);
        grid->show();
        QApplication::processEvents();
        for (int i = 0; i < rows; ++i)
            grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
        canvas = QImage(grid->viewport()->size(), QImage::Format_RGB32);
    }
    void Paint() { grid->viewport()->render(&canvas); }
};

void BM_InsertCallbackRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<BenchGrid>(0);
        state.ResumeTiming();
        for (int i = 0; i < rows; ++i)
            bench->grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.counters["per_row_ns"] = benchmark::Counter(static_cast<double>(rows),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_InsertCallbackRows)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PaintPage(benchmark::State& state)
{
    BenchGrid bench(static_cast<int>(state.range(0)));
    bench.grid->Scroll(QSize(0, 17 * (bench.grid->GetItemCount() / 2)));
    for (auto _ : state)
        bench.Paint();
    state.counters["rows_per_page"] = bench.grid->GetCountPerPage();
}
BENCHMARK(BM_PaintPage)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ScrollPage(benchmark::State& state)
{
    BenchGrid bench(static_cast<int>(state.range(0)));
    const int page = bench.grid->GetCountPerPage() * 17;
    int direction = 1;
    for (auto _ : state) {
        // Down a page and back, so that both lists scroll over full pages.
        if (bench.grid->GetTopIndex() + 2 * bench.grid->GetCountPerPage() > bench.grid->GetItemCount())
            direction = -1;
        else if (bench.grid->GetTopIndex() == 0)
            direction = 1;
        bench.grid->Scroll(QSize(0, direction * page));
        bench.Paint();
    }
}
BENCHMARK(BM_ScrollPage)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

// Rows whose texts come from the owner, as the contact view gives them: a name-like
// word in column 0 (converted from UTF-8 on every fetch) and a number in column 1.
struct SortOwner final : ListCtrlOwner {
    std::vector<std::string> words;
    std::vector<std::string> numbers;
    void OnListGetDispInfo(ListCtrl&, DispInfo& info) override
    {
        const auto& texts = info.iSubItem == 0 ? words : numbers;
        const std::string& text = texts[info.lParam - 1];
        info.text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
};

void BM_SortRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool numeric = state.range(1) != 0;
    SortOwner owner;
    std::mt19937 random(7);
    for (int i = 0; i < rows; ++i) {
        std::string word(4 + random() % 9, 'a');
        for (char& c : word)
            c = static_cast<char>((random() % 4 == 0 ? 'A' : 'a') + random() % 26);
        owner.words.push_back(word);
        owner.numbers.push_back(std::to_string(random() % 1000000));
    }
    CGridListCtrl grid;
    grid.SetOwner(&owner);
    grid.InitHeaderAndTip();
    grid.InsertGridColumn(0, QStringLiteral("Name"), 0, 100, 1);
    grid.InsertGridColumn(1, QStringLiteral("Number"), 0, 100, 2);
    grid.m_dwNumericMask = 1u << 2;
    for (int i = 0; i < rows; ++i)
        grid.InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
    bool ascending = true;
    for (auto _ : state) {
        // Alternating directions, so that no sort starts from rows already in order.
        grid.SortColumn(numeric ? 1 : 0, ascending);
        ascending = !ascending;
    }
    state.SetLabel(numeric ? "numeric column" : "text column");
}
BENCHMARK(BM_SortRows)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// Heap in use, counting the large blocks malloc maps directly (the row array).
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_MemoryPerCallbackRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    double perRow = 0;
    for (auto _ : state) {
        BenchGrid bench(0);
        const std::size_t before = HeapInUse();
        for (int i = 0; i < rows; ++i)
            bench.grid->InsertItemWithData(i, static_cast<std::uint32_t>(i + 1));
        QApplication::processEvents();
        const std::size_t after = HeapInUse();
        perRow = static_cast<double>(after - before) / rows;
    }
    state.counters["bytes_per_row"] = perRow;
}
BENCHMARK(BM_MemoryPerCallbackRow)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Grouped rows: 100,000 items in ten categories of 10,000 (item data modulo 10).
constexpr int kGroupedItems = 100000;
constexpr int kGroups = 10;

void FileByTens(CGridCategorySet& set, std::uint32_t& item)
{
    while (set.GetCategoryCount() < kGroups)
        set.AddCategory(QStringLiteral("Group %1").arg(set.GetCategoryCount()));
    set.GetCategory(static_cast<int>(item % kGroups)).Add(item);
}

// Groups the bench's rows with every category open but the first, so that
// opening the first one inserts 10,000 rows above 90,000 others.
void GroupAllButFirstOpen(BenchGrid& bench)
{
    bench.grid->m_pfnCategorize = FileByTens;
    bench.grid->EnableCategories(true);
    for (int k = kGroups - 1; k >= 1; --k) {
        const std::uint32_t word = bench.grid->GetCategorySet()->CategoryRowData(k);
        for (int row = 0; row < bench.grid->GetItemCount(); ++row)
            if (bench.grid->GetItemData(row) == word) {
                bench.grid->ToggleCategory(row);
                break;
            }
    }
}

// Opening the first category (10,000 item rows above 90,000 others), with the
// page paint the user then sees; it is closed again outside the timing.
void BM_ExpandCategory(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    GroupAllButFirstOpen(bench);
    for (auto _ : state) {
        bench.grid->ToggleCategory(0);
        bench.Paint();
        state.PauseTiming();
        bench.grid->ToggleCategory(0);
        state.ResumeTiming();
    }
    state.counters["rows_when_open"] = bench.grid->GetItemCount() + kGroupedItems / kGroups;
}
BENCHMARK(BM_ExpandCategory)->Unit(benchmark::kMillisecond);

// Closing the first category again, with the page paint that follows.
void BM_CollapseCategory(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    GroupAllButFirstOpen(bench);
    for (auto _ : state) {
        state.PauseTiming();
        bench.grid->ToggleCategory(0);
        state.ResumeTiming();
        bench.grid->ToggleCategory(0);
        bench.Paint();
    }
    state.counters["rows_when_closed"] = bench.grid->GetItemCount();
}
BENCHMARK(BM_CollapseCategory)->Unit(benchmark::kMillisecond);

// Regrouping as a sort does it: the rows flattened and built into categories again.
void BM_RegroupAfterSort(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    GroupAllButFirstOpen(bench);
    CGridCategorySet& set = *bench.grid->GetCategorySet();
    for (auto _ : state) {
        set.Flatten(*bench.grid);
        set.Build(*bench.grid);
    }
    state.counters["rows"] = bench.grid->GetItemCount();
}
BENCHMARK(BM_RegroupAfterSort)->Unit(benchmark::kMillisecond);

// The whole sort of a grouped grid by a text column: flatten, sort, regroup.
void BM_SortGrouped(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    GroupAllButFirstOpen(bench);
    bool ascending = true;
    for (auto _ : state) {
        bench.grid->SortColumn(1, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortGrouped)->Unit(benchmark::kMillisecond);

// The same sort without grouping, so that the share of the regrouping shows.
void BM_SortFlat(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    bool ascending = true;
    for (auto _ : state) {
        bench.grid->SortColumn(1, ascending);
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortFlat)->Unit(benchmark::kMillisecond);

// A page in the middle of 100,000 grouped rows, to set against BM_PaintPage/100000.
void BM_PaintPageGrouped(benchmark::State& state)
{
    BenchGrid bench(kGroupedItems);
    GroupAllButFirstOpen(bench);
    bench.grid->Scroll(QSize(0, bench.grid->GetItemHeight() * (bench.grid->GetItemCount() / 2)));
    for (auto _ : state)
        bench.Paint();
    state.counters["rows_per_page"] = bench.grid->GetCountPerPage();
}
BENCHMARK(BM_PaintPageGrouped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return benchdata::RunQtBenchmarks(argc, argv); }
