// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The items table of the results window: the series number of the log, name, periods with data,
// one loading per dimension, mean, standard deviation and the notes that name the item; at first
// in the log's order. Sortable by any column (numbers as
// numbers); copied as TAB-separated text, header first.
#include <QTableWidget>

#include "results/analysis_result.h"

namespace serix {

class ItemsTable : public QTableWidget {
    Q_OBJECT
public:
    ItemsTable(const AnalysisResult& result, QWidget* parent);

    // The selected rows, or every row when none is selected, in the order shown.
    QString TabSeparatedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace serix
