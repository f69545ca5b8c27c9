// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/items_table.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <set>

#include "platform/number_format.h"
#include "results/item_notes.h"
#include "ui/qt_text.h"

namespace serix {

namespace {

// Fills a table widget once from an analysis result and copies it out as text. Number cells keep
// their value under this role beside the formatted text, and sorting compares that value. Copying
// reads the widget, not the result, so it follows the current sorting.
constexpr int kSortRole = Qt::UserRole;

// A cell shown as text and sorted by its number.
class NumberItem : public QTableWidgetItem {
public:
    NumberItem(const QString& text, double value) : QTableWidgetItem(text) {
        setData(kSortRole, value);
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // By text "10" would come before "9". Values that look alike at three decimals, such as 0.1231
    // and 0.1234, still sort apart.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(kSortRole).toDouble() < other.data(kSortRole).toDouble();
    }
};

// The log's precision, with a leading zero.
QString Decimals(float v) { return ToQt(FormatNumber(v, "#0.000")); }

}  // namespace

ItemsTable::ItemsTable(const AnalysisResult& r, QWidget* parent) : QTableWidget(parent) {
    QStringList headers{"#", "Item", "Periods"};
    const int dims = r.NumDimensions;
    for (int d = 1; d <= dims; ++d) headers << QStringLiteral("Loading %1").arg(d);
    headers << "Mean" << "SD" << "Notes";
    setColumnCount(static_cast<int>(headers.size()));
    setHorizontalHeaderLabels(headers);
    setRowCount(static_cast<int>(r.Items.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const ItemResult& it = r.Items[static_cast<std::size_t>(row)];
        // Cells are set in the order of the headers: with 2 dimensions there are 8 columns, the
        // loadings at 3 and 4 and Mean at 5.
        int col = 0;
        setItem(row, col++, new NumberItem(QString::number(row + 1), row + 1));  // the log's series number
        setItem(row, col++, new QTableWidgetItem(ToQt(it.Name)));
        setItem(row, col++, new NumberItem(QString::number(it.Periods), it.Periods));
        for (int d = 0; d < dims; ++d) {
            // An item with fewer loadings than dimensions shows zero for the rest, which keeps the
            // later columns under their headers.
            const float l = d < static_cast<int>(it.Loadings.size()) ? it.Loadings[static_cast<std::size_t>(d)] : 0.0f;
            setItem(row, col++, new NumberItem(Decimals(l), l));
        }
        setItem(row, col++, new NumberItem(Decimals(it.Mean), it.Mean));
        setItem(row, col++, new NumberItem(Decimals(it.SD), it.SD));
        QStringList notes;
        for (const Note* n : NotesNaming(r, it.Name)) notes << ToQt(n->Text);
        setItem(row, col++, new QTableWidgetItem(notes.join("; ")));
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Turned on only after the filling: with sorting active, setting a cell could move its row,
    // and the next setItem would land in another item's row.
    setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's current indicator, so the starting order is
    // set after it.
    sortItems(0, Qt::AscendingOrder);  // the log's order
    verticalHeader()->setVisible(false);
    // Rows as tall as a line of text, not the style's default of a touch target.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    resizeColumnsToContents();
}

QString ItemsTable::TabSeparatedText() const {
    std::set<int> selected;
    for (const QModelIndex& i : selectionModel()->selectedRows()) selected.insert(i.row());
    QStringList lines;
    QStringList header;
    for (int c = 0; c < columnCount(); ++c) header << horizontalHeaderItem(c)->text();
    lines << header.join('\t');
    // Walks the table, not the selection, whose order can differ: selecting row 5 and then row 2
    // still copies 2 before 5.
    for (int row = 0; row < rowCount(); ++row) {
        if (!selected.empty() && selected.count(row) == 0) continue;
        QStringList cells;
        // A TAB or line break inside a cell would break the row apart.
        for (int c = 0; c < columnCount(); ++c)
            cells << item(row, c)->text().replace('\t', ' ').replace('\n', ' ');
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

void ItemsTable::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, which would copy the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(TabSeparatedText());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

}  // namespace serix
