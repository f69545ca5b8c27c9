// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/results_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <optional>
#include <thread>
#include <vector>

#include "api/option_table.h"
#include "api/result_band.h"
#include "platform/failure.h"
#include "platform/number_text.h"
#include "results/result_files.h"
#include "results/result_summary.h"
#include "ui/items_table.h"
#include "ui/manual.h"
#include "ui/modal_dialogs.h"
#include "ui/qt_text.h"
#include "ui/results_chart_view.h"

namespace serix {

namespace {

// Shows one finished analysis in tabs for chart, items, report and notes, and lets the user save,
// copy or extend it. The window owns the result, and the chart keeps a reference to it, so a
// change is made in place and then announced to the views. Buttons and shortcuts lead to the same
// few methods, and problems are reported through the modal dialogs. The one long task, the band,
// runs on a worker thread that reads the result; the result is changed only after that thread has
// been joined.
const std::vector<FileType> kChartFileTypes = {
    {"PNG image", "*.png"},
    {"SVG drawing", "*.svg"},
    {"PDF document", "*.pdf"},
};
// Same order as kChartFileTypes, since SaveChart uses the chosen file type's number as an index
// here. A format added to one list must be added at the same place in the other.
const ChartFormat kChartFormats[] = {ChartFormat::Png, ChartFormat::Svg, ChartFormat::Pdf};

// The report as written, or read back from its file.
QString LogText(const AnalysisResult& r) {
    // The text in memory wins; the file is read only when that is empty and a path is known. If
    // the file can't be opened, the report stays empty and no message is shown.
    QString text = ToQt(r.LogText);
    if (text.isEmpty() && !r.LogPath.empty()) {
        QFile f(ToQt(r.LogPath));
        if (f.open(QIODevice::ReadOnly)) text = QString::fromLocal8Bit(f.readAll());
    }
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// How often the window looks at a band's progress while it runs.
constexpr int kBandPollMs = 50;

// The results window's section of the manual.
const char* const kManualSection = "the-results-window";

// The replicates a band may take: a percentile of fewer says nothing, and more would take hours.

void FillNotes(QListWidget* list, const AnalysisResult& r) {
    // Emptied first, because the list is filled again after a band has been added.
    list->clear();
    for (const Note& n : r.Notes) {
        QString text = ToQt(n.Text);
        if (!n.Items.empty()) {
            QStringList items;
            for (const std::string& i : n.Items) items << ToQt(i);
            text += "\nItems: " + items.join(", ");
        }
        list->addItem(text);
    }
    if (r.Notes.empty()) list->addItem(QStringLiteral("The run made no notes."));
}

// Reads the list rather than the result, so the line shown for a run without notes is copied as
// well. Notes are parted by a blank line, as one note can itself hold several lines.
QString NotesText(const QListWidget* list) {
    QStringList notes;
    for (int i = 0; i < list->count(); ++i) notes << list->item(i)->text();
    return notes.join("\n\n") + '\n';
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// The result is moved into the member before any child is built, because the children are given
// result_ itself and not the parameter. The order below matters too: the tabs must exist before
// ShowNotes, MakeButtons and the shortcuts use them.
ResultsWindow::ResultsWindow(AnalysisResult result, ModalDialogs& modals, QWidget* parent)
    : QWidget(parent, Qt::Window), result_(std::move(result)), modals_(modals) {
    setObjectName("ResultsWindow");
    setWindowTitle("Serix results: " + QFileInfo(ToQt(result_.InputPath)).fileName());
    resize(980, 700);
    // The contents scroll rather than leave a small screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("contents");
    // Lets the contents grow with the window; scroll bars appear only when it is smaller than
    // their minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* contents = new QWidget(scroll);
    scroll->setWidget(contents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    setMinimumSize(240, 180);

    auto* summary = new QLabel(ToQt(ResultSummaryText(result_)), contents);
    summary->setObjectName("summary");
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary->setToolTip(ToQt(result_.InputPath));

    tabs_ = new QTabWidget(contents);
    tabs_->setObjectName("tabs");
    chart_ = new ResultsChartView(result_, tabs_);
    chart_->setObjectName("chart");
    tabs_->addTab(chart_, "C&hart");
    items_ = new ItemsTable(result_, tabs_);
    items_->setObjectName("items");
    tabs_->addTab(items_, "I&tems");
    log_ = new QPlainTextEdit(LogText(result_), tabs_);
    log_->setObjectName("log");
    log_->setReadOnly(true);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    log_->setAccessibleName(QStringLiteral("Report"));
    tabs_->addTab(log_, "&Report");
    notes_ = new QListWidget(tabs_);
    notes_->setObjectName("notes");
    notes_->setWordWrap(true);
    notes_->setAccessibleName(QStringLiteral("Notes"));
    // One note from the next: a rule between them and room inside.
    notes_->setStyleSheet(QStringLiteral("QListWidget::item { border-bottom: 1px solid palette(mid); padding: 4px; }"));
    // Added without a title: ShowNotes writes it, with the count, and finds the tab by its widget,
    // so the tab must be in place first.
    tabs_->addTab(notes_, QString());
    ShowNotes();

    items_->setAccessibleName(QStringLiteral("Items"));

    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(summary);
    // The stretch of 1 gives all spare height to the tabs, while the summary and the buttons keep
    // their own.
    layout->addWidget(tabs_, 1);
    layout->addWidget(MakeButtons());
    MakeShortcuts();
}

// Each shortcut is an action added to the window itself, so it works whichever child has the
// focus. The slot parameter is auto so that each lambda can be passed with its own type.
void ResultsWindow::MakeShortcuts() {
    const auto add = [this](const char* name, const QList<QKeySequence>& keys, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    add("actSaveChart", {QKeySequence::Save}, [this] { SaveChart(); });
    add("actCopy", {QKeySequence::Copy}, [this] { CopyCurrent(); });
    add("actClose", {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)}, [this] { close(); });
    // The remainder wraps round: with four tabs, index 3 goes to (3 + 1) % 4 = 0.
    add("actNextTab", {QKeySequence(Qt::CTRL | Qt::Key_Tab)},
        [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count()); });
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both are bound. Adding the count
    // before taking 1 away keeps the index from going negative: from tab 0 of four, (0 + 4 - 1) %
    // 4 = 3.
    add("actPreviousTab", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
        [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + tabs_->count() - 1) % tabs_->count()); });
    add("actManual", {QKeySequence::HelpContents}, [this] { ShowManual(); });
}

// Builds the row beneath the tabs. It takes its parent from tabs_, so it can be called only after
// the constructor has made them.
QWidget* ResultsWindow::MakeButtons() {
    auto* row = new QWidget(tabs_->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    QPushButton* save = Button(row, "cmdSaveChart", "&Save Chart...");
    QPushButton* copy = Button(row, "cmdCopyChart", "Co&py Chart");
    QPushButton* copyItems = Button(row, "cmdCopyItems", "Copy &Items");
    QPushButton* folder = Button(row, "cmdOpenFolder", "Open Output &Folder");
    bandButton_ = Button(row, "cmdBand", "Compute &Band...");
    // Stays off until SetBandCall supplies something to run.
    bandButton_->setEnabled(false);
    bandButton_->setToolTip("The 5th to 95th percentile of the estimates over replicates that resample the items");
    QPushButton* again = Button(row, "cmdNewAnalysis", "&New Analysis");
    QPushButton* close = Button(row, "cmdClose", "&Close");
    // Settled once, here: a result without a report path has no folder to open.
    folder->setEnabled(!OutputFolder().empty());
    for (QPushButton* b : {save, copy, copyItems, folder, bandButton_}) h->addWidget(b);
    h->addStretch(1);
    h->addWidget(again);
    h->addWidget(close);
    connect(save, &QPushButton::clicked, this, &ResultsWindow::SaveChart);
    connect(copy, &QPushButton::clicked, this, &ResultsWindow::CopyChart);
    connect(copyItems, &QPushButton::clicked, this, &ResultsWindow::CopyItems);
    connect(folder, &QPushButton::clicked, this, &ResultsWindow::OpenOutputFolder);
    connect(bandButton_, &QPushButton::clicked, this, &ResultsWindow::ComputeBandOnRequest);
    // Only passed on as a signal; whoever created the window decides what a new analysis means.
    connect(again, &QPushButton::clicked, this, &ResultsWindow::NewAnalysisRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// The folder is taken from the report's path, so "/data/run1/a.log" gives "/data/run1". A relative
// path is completed from the current directory. Empty means no report path is known.
std::string ResultsWindow::OutputFolder() const {
    const std::string& written = result_.LogPath;
    if (written.empty()) return {};
    return FromQt(QFileInfo(ToQt(written)).absolutePath());
}

void ResultsWindow::ShowProblem(const std::string& text) {
    modals_.MessageBox(this, kProgramName, text, MessageIcon::Exclamation);
}

// Saves to a path already settled and tells the user of any failure itself, so a caller need not
// show the false result again.
bool ResultsWindow::SaveChartTo(const QString& path, ChartFormat format) {
    try {
        // Done before anything is written: a Failure thrown here leaves the file at that path
        // untouched.
        CheckNotRunFile(result_, FromQt(path));
    } catch (const Failure& f) {
        ShowProblem(f.Text());
        return false;
    }
    QString error;
    // The qualifier picks the free function over this class's own SaveChart. The chart is saved at
    // its size on the screen, with a scale of at least 1.
    if (!serix::SaveChart(result_, path, format, chart_->size(), std::max<qreal>(chart_->devicePixelRatioF(), 1.0), error)) {
        ShowProblem("The chart could not be saved to " + FromQt(path) + ": " + FromQt(error));
        return false;
    }
    return true;
}

void ResultsWindow::SaveChart() {
    QString suggested = ToQt(result_.LogPath);
    // "a.log" is suggested as "a.png"; a report with another ending keeps it, so "a.txt" gives
    // "a.txt.png".
    if (suggested.endsWith(".log")) suggested.chop(4);
    const std::optional<FileChoice> choice =
        modals_.SaveFile(this, "Save Chart", kChartFileTypes, FromQt(suggested + ".png"));
    // Both a closed dialog and an empty name mean that nothing is saved.
    if (!choice || choice->path.empty()) return;
    QString path = ToQt(choice->path);
    std::optional<ChartFormat> format = ChartFormatOfPath(path);
    // "chart.jpg" stops here, while plain "chart" goes on and gets an extension below. A dot in
    // the name is enough to count as an extension: "run.v2" is refused too.
    if (!format && !QFileInfo(path).suffix().isEmpty()) {
        // A name that says another format is not quietly given a second extension.
        ShowProblem("The chart can be saved as PNG, SVG or PDF (.png, .svg, .pdf), not as \"" +
                    FromQt(QFileInfo(path).fileName()) + "\". Nothing was saved.");
        return;
    }
    if (!format) {
        // No known extension: the chosen file type's, added to the name.
        const int type = std::clamp(choice->fileType, 1, 3);
        format = kChartFormats[type - 1];
        path += ChartFormatExtension(*format);
    }
    SaveChartTo(path, *format);
}

// Uses the size and scale that SaveChartTo uses, so a copied chart and a saved one are asked for
// alike.
void ResultsWindow::CopyChart() {
    QApplication::clipboard()->setImage(
        ChartImage(result_, chart_->size(), std::max<qreal>(chart_->devicePixelRatioF(), 1.0)));
}

void ResultsWindow::CopyItems() { QApplication::clipboard()->setText(items_->TabSeparatedText()); }

void ResultsWindow::OpenOutputFolder() {
    const std::string folder = OutputFolder();
    // The message names the folder (its text can be selected and copied) so that it can still be
    // found by hand.
    const auto failed = [this, folder] {
        ShowProblem("The folder could not be opened: no program to show folders was found.\n\n" + folder);
    };
    // A false return is reported at once; a failure found later can come through the callback.
    if (!modals_.OpenFolder(folder, failed)) failed();
}

// Copies whatever tab is in front. The chart goes as an image and the others as text; what is
// neither chart, items nor report must be the notes.
void ResultsWindow::CopyCurrent() {
    QWidget* shown = tabs_->currentWidget();
    if (shown == chart_) return CopyChart();
    if (shown == items_) return CopyItems();
    if (shown == log_) {
        // A selection in the report is respected; without one the whole report is copied.
        if (log_->textCursor().hasSelection())
            log_->copy();
        else
            QApplication::clipboard()->setText(log_->toPlainText());
        return;
    }
    QApplication::clipboard()->setText(NotesText(notes_));
}

void ResultsWindow::ShowManual() {
    const QString programDir = QCoreApplication::applicationDirPath();
    const std::optional<QUrl> manual = FindManual(programDir, kManualSection);
    const std::string noManual = FromQt(NoManualText(programDir));
    // Reads the manual's address without a check, so it may be called only where a manual was
    // found. The branches below see to that.
    const auto failed = [this, manual] {
        ShowProblem("The manual could not be opened: no program to show it was found.\n\n" +
                    FromQt(manual->toLocalFile()));
    };
    // No manual at all and a manual that can't be shown get different messages: the first comes
    // from NoManualText, the second names the file found.
    if (!manual)
        ShowProblem(noManual);
    else if (!modals_.OpenDocument(FromQt(manual->toString()), failed))
        failed();
}

// Called at the start and again after a band. The count comes from the result and not from the
// list, so a run without notes shows "Notes (0)" although the list holds one line saying so.
void ResultsWindow::ShowNotes() {
    FillNotes(notes_, result_);
    tabs_->setTabText(tabs_->indexOf(notes_), QStringLiteral("Notes (%1)").arg(result_.Notes.size()));
}

// Sets or takes away the means to compute a band; the button follows. An empty call switches it
// off, and so does a result without series, which has nothing to put a band around.
void ResultsWindow::SetBandCall(BandCall call) {
    band_ = std::move(call);
    bandButton_->setEnabled(band_ != nullptr && !result_.Series.empty());
}

void ResultsWindow::SetBandSeries(std::shared_ptr<const PreparedSeries> prepared) {
    if (!prepared) return SetBandCall(nullptr);
    // The worker only reads the results; they change after it has ended.
    SetBandCall([this, prepared](const BandOptions& o) { return ComputeResultBand(result_, *prepared, o); });
}

void ResultsWindow::ComputeBandOnRequest() {
    if (!band_) return;
    // The option table gives the default answer and the limits named in the message, so the
    // window's limits are changed there.
    const OptionRow& row = *FindOption("band");
    const std::optional<std::string> answer =
        modals_.InputBox(this, "Replicates for the band (the 5th to 95th percentile of their estimates)", kProgramName,
                         row.WindowDefault);
    if (!answer) return;
    const std::optional<std::int64_t> n = WindowWholeAnswer(row, *answer);
    // An answer that is no whole number in range ends the request; the message quotes it, and the
    // user has to press the button again.
    if (!n) {
        ShowProblem("The number of replicates must be a whole number from " + IntText(row.WindowLeast) + " to " +
                    IntText(row.WindowMost) + ": \"" + *answer + "\"");
        return;
    }

    // Modal for the whole program: neither window may start anything while the band uses the run.
    QProgressDialog progress("Computing the band...", "Cancel", 0, static_cast<int>(*n), this);
    progress.setObjectName("bandProgress");
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself on reaching its maximum, which can
    // be before the worker has ended.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);

    // The band runs on a thread of its own; the window keeps handling its events and looks at
    // the progress at display rate. Cancel (or closing the window) stops the replicates inside
    // their passes, and the thread has ended before this returns.
    std::atomic<int> done = 0, total = static_cast<int>(*n);
    std::atomic<bool> over = false;
    // Cleared for every run, or an earlier cancel would stop this one at once.
    bandCancel_ = false;
    BandOptions options = DefaultBandOptions(static_cast<int>(*n));
    options.Cancel = &bandCancel_;
    // Called from the computation, so it only stores numbers in atomics; widgets may be touched on
    // the window's thread alone. It always returns true, as cancelling goes through
    // options.Cancel.
    options.Progress = [&](int d, int t) {
        done = d;
        total = t;
        return true;
    };
    BandResult band;
    std::exception_ptr error;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kBandPollMs);
    // Runs on the window's thread every 50 ms and carries the stored numbers into the dialog. The
    // maximum is set before the value, as a value above the maximum would not be shown.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        progress.setMaximum(total);
        progress.setLabelText(ToQt(BandProgressText(done, total)));
        progress.setValue(done);
        if (progress.wasCanceled()) bandCancel_ = true;
        // Only the worker's end leaves the loop. A cancel merely raises the flag, and the window
        // goes on handling events until the worker has noticed it.
        if (over) loop.quit();
    });
    connect(&progress, &QProgressDialog::canceled, &loop, [this] { bandCancel_ = true; });
    // Tells closeEvent that there is a band to cancel; set before the thread starts and cleared
    // after it is joined.
    bandRunning_ = true;
    std::thread worker([&] {
        try {
            band = band_(options);
        } catch (...) {
            error = std::current_exception();
        }
        // Must come last: once the loop sees it, the band or the error has been stored.
        over = true;
    });
    poll.start();
    loop.exec();
    // The worker uses this method's locals by reference, so it must have ended before they go.
    // After the join, band, error and the result can be used without a lock.
    worker.join();
    poll.stop();
    bandRunning_ = false;
    progress.reset();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const Failure& f) {
            ShowProblem(f.Text());
            return;
        }
    }
    // A cancel that comes just as the band is finished still counts, and the finished band is
    // dropped.
    if (bandCancel_ || band.Cancelled) return;  // the results stay as they were
    // The result changes first and the views follow: the chart lays itself out again from the same
    // result, then the notes and their count are renewed.
    AttachBand(result_, band);
    chart_->ResultChanged();
    ShowNotes();
}

// Only raises the flag and does not wait; the loop in ComputeBandOnRequest is still the one that
// sees the worker end and joins it. Closed is emitted after the event has been accepted, for every
// close.
void ResultsWindow::closeEvent(QCloseEvent* event) {
    // Closing the window during a band cancels it, as its Cancel button does.
    if (bandRunning_) bandCancel_ = true;
    event->accept();
    emit Closed();
}


}  // namespace serix
