// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All state of one run, in a few plain structs. Procedures are free functions over RunState;
// names follow the procedure descriptions (NumPeriods, SeriesMatrix, ...). Counts and indexes of
// records, series and periods are 32-bit (at most kMaxCount); sizes and keys that are products
// of them are 64-bit.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/note.h"
#include "platform/period_scheme.h"
#include "platform/root_lock.h"
#include "results/run_records.h"
#include "state/line_file.h"
#include "state/memory_records.h"
#include "state/record_names.h"
#include "state/table.h"

namespace serix {

// The file kinds by code; their names, endings, dialog types, words and readers are the rows of
// input/file_kinds.h. The codes of the first three are the original dialog's positions.
enum FileKindCode {
    kFileStata = 1,
    kFileWorksheet = 2,
    kFileAscii = 3,
    kFileCsv = 4,
    kFileXlsx = 5,
    kFileOds = 6,
    kFileSav = 7,
    kFileZsav = 8,
    kFilePor = 9,
    kFileSas7bdat = 10,
    kFileRecords = 100,  // records given in memory by the library call (Settings.Memory), not a file
};

// How messages name the kind to choose for a file of another kind: by serix-batch's flag (and the
// bindings' argument of that name), or by the window's file type.
enum class KindWording { Flag, FileType };

// Input choice and the options of the run (start-up, options panel, run setup).
struct RunSettings {
    std::string InputPath;  // with records in memory, the name the report gives them
    int FileKind = kFileAscii;
    KindWording KindChoice = KindWording::Flag;
    std::shared_ptr<const MemoryInput> Memory;  // the records of kFileRecords
    std::string InputDir;
    std::string OutputRoot;
    std::string SheetName;  // the sheet of a workbook to read; empty: the first

    PeriodScheme Scheme;  // the aggregation chosen (annual until Select)
    int MonthsPerPeriod = 12;
    int NumYears = 0;
    float YearsPerPeriod = 1.0f;
    float PeriodsPerYear = 1.0f;

    std::int32_t BeginYearEntry = 0;
    std::int32_t EndYearEntry = 0;
    int BeginYear = 0, EndYear = 0;
    int BeginPeriod = 0, EndPeriod = 0;
    int BeginDay = 0, EndDay = 0;

    std::int32_t BeginDate = 50000;
    std::int32_t EndDate = -50000;

    int NumPeriods = 0;
    Vec1<float> PeriodLabel;
    float LabelDivisor = 1.0f;

    int NumDimensions = 1;
    int CurrentDimension = 1;
    std::string SmoothingFlag = "Y";
    // The state-space smoother in place of the exponential smoothing of each pass (which the
    // report then shows as off, whatever SmoothingFlag holds).
    bool StateSpaceSmoothing = false;
    bool EccentricCalendar = false;
    // A reading of exactly 0, and a period whose case-weighted mean is exactly 0, count as
    // readings (ties of net scores and leads) instead of as no reading.
    bool KeepZeros = false;
};

// The options panel's text boxes as the user left them. Run setup re-reads the period and day
// boxes; an empty box leaves its setting unchanged while typing, but not when it is re-read.
struct PanelTexts {
    std::string BeginYear, EndYear, BeginPeriod, EndPeriod, BeginDay, EndDay;
};

// The data lines as the first ASCII pass converted them, with a fingerprint of each line's text:
// the second pass takes over these columns and converts again only a line whose text changed.
struct AsciiFirstPass {
    RecordNames Names;
    Vec1<float> Dates;
    Vec1<float> Values;
    Vec1<std::int32_t> Cases;
    std::vector<std::size_t> Fingerprints;  // 0-based; empty once the second pass took the columns
};

// ASCII reader state (first and second pass).
struct AsciiReaderState {
    std::string FieldDelimiter = std::string(" ,\t");
    bool HasHeaderLine = false;
    std::int32_t DataLineCount = 0;
    std::int32_t AsciiRecordCount = 0;
    AsciiFirstPass FirstPass;
};

// The observation table: parallel record columns, 1-based. A date or value that the input file
// marks as missing is held as a quiet NaN (IsMissingReading): such a record takes no part in the
// analysis and does not widen the date range, but keeps its record number.
struct ObservationTable {
    RecordNames ObsName;
    Vec1<float> ObsDate;
    Vec1<float> ObsValue;
    Vec1<std::int32_t> ObsCases;  // after screening the per-series count of periods with data
    Vec1<std::int32_t> ObsSeries;
    Vec1<std::int64_t> ObsKey;  // exact ordering key: day or period + scale x series (prep/obs_key.h)
    std::int32_t NumRecords = 0;
};

// The columns of a Stata, worksheet or table input file. Stata and the table kinds number them
// 1..NumColumns, the worksheet 0..NumColumns-1 (column A is 0); FirstColumn holds which, and
// ColumnName(c) takes either.
struct InputColumns {
    int NumColumns = 0;
    int FirstColumn = 1;
    std::vector<std::string> ColumnNames;  // ColumnNames[c - FirstColumn] is column c

    bool HasColumn(int c) const { return c >= FirstColumn && c < FirstColumn + NumColumns; }
    const std::string& ColumnName(int c) const {
        return ColumnNames.at(static_cast<std::size_t>(c - FirstColumn));
    }
};

// Case selection (Stata and worksheet input only).
struct QueryState {
    bool QueryDone = false;
    std::string QueryReport;
    // A comparison that cannot be read ends the run instead of leaving every record selected:
    // for a front end with no one to see the message (serix-batch).
    bool StrictQuery = false;

    // The file columns that the conditions name, one slot each (1..QueryColumns.Size()), and
    // their values as read again from the file: QueryValues(record, slot), rows by record number
    // as first read. 0 where no cell or variable fills an entry; NaN for a missing value.
    Vec1<int> QueryColumns;
    Mat1<float> QueryValues;
};

// A series-by-period table by its cells alone, series by series in ascending period: series i's
// cells are Start(i)..Start(i+1)-1 of Period and Value. A period without a cell has no reading.
struct SeriesCells {
    Vec1<int> Start;  // 1..NumSeries+1
    Vec1<int> Period;
    Vec1<float> Value;
    int NumSeries() const { return Start.Size() - 1; }
    // The value of series i in period t; 0 (no reading) where it has no cell.
    float operator()(int i, int t) const {
        const int* first = Period.Data() + Start(i);
        const int* last = Period.Data() + Start(i + 1);
        const int* found = std::lower_bound(first, last, t);
        return found != last && *found == t ? Value(static_cast<int>(found - Period.Data())) : 0.0f;
    }
};

// The series matrix, SeriesMatrix(series, period), held by its cells (prep/matrix_readings.h says
// which are readings), and its per-series figures. Once prepared, every cell is a reading (a
// value other than 0) of one of series 1..NumSeries.
struct SeriesData {
    int NumSeries = 0;
    Vec1<std::string> SeriesNames;
    SeriesCells SeriesMatrix;
    Vec1<float> SeriesMean;
    Vec1<float> SeriesSD;
    std::int32_t RecordsInRange = 0;
    // Each cell's summed cases, beside the cells of SeriesMatrix, kept only for a band
    // (RunState::KeepCellCases) until the prepared series are taken.
    Vec1<float> CellCases;
    // The standard deviation over periods of the case-weighted mean of all readings in each
    // period, every item in its own units; 0 with fewer than two periods read.
    double PooledMeansSD = 0.0;
};

// The running sums of one comparison period s while period t is estimated.
struct PairSum {
    float Total = 0.0f;
    float Weight = 0.0f;
};

// A series read in the period being estimated: its readings first..last-1 in the comparison
// range, its value there, weight and direction; `quick` when no product of its readings and
// weight can be 0. `held` (0 for none) is the one reading left out of first..last-1 because it
// falls in the period whose estimate is still being summed: its pair is added once that is known.
struct SeriesVisit {
    int first = 0, last = 0, held = 0;
    float a = 0.0f, w = 0.0f;
    bool inverse = false, quick = false;
};

// A series' readings as offset + slope x latent + noise (the noise's variance), for the
// state-space smoothing over the readings.
struct SeriesLine {
    double offset = 0.0, slope = 0.0, noise = 0.0;
};

// Work storage of the sparse recursion: the readings of the series packed by series and listed
// by period, built when a dimension starts so that the iteration loop allocates nothing.
struct ReadingIndex {
    int NumSeries = 0, NumPeriods = 0;  // size of the matrix it was built from
    SeriesCells Cells;      // the readings of SeriesMatrix (or of a band replicate's draw)
    Vec1<char> SeriesSafe;  // every reading of the series has a magnitude of 2^-40 to 2^40
    // Period t's readings, in ascending series: PeriodStart(t)..PeriodStart(t+1)-1 of
    // PeriodSeries (the series) and PeriodReading (where the same reading sits in the series lists).
    Vec1<int> PeriodStart;
    Vec1<int> PeriodSeries;
    Vec1<int> PeriodReading;
    Vec1<PairSum> PairSums;          // per comparison period s
    Vec1<float> PairEstimates;       // the terms of the last period's sum of pair estimates, in order
    Vec1<SeriesVisit> Visits;        // the series read in the period being estimated
    std::vector<std::uint64_t> Met;  // bit s % 64 of word s / 64: period s met for the current t
    bool FetchAhead = false;         // the pass asks for each series' readings before it needs them
    Vec1<float> Smoothed;            // SmoothLatent's work row, kept so the iterations allocate nothing
    std::vector<double> StateSpaceWork;  // the state-space smoother's column and filter moments
    std::vector<double> StateSpaceCounts;  // series read per period, for the state-space smoother
    std::vector<double> StateSpaceGrid;    // the state-space smoother's AR(1) grid for those counts
    std::vector<double> ReadingSmootherWork;   // the smoothing over the readings: columns and moments
    std::vector<SeriesLine> ReadingSmootherLines;  // and each series' line
    bool Built = false;
};

// Estimation state (extraction, smoothing, second dimension, driver).
struct EstimationState {
    Mat1<float> Latent;  // (column 1..3, period)
    int LatentColumn = 0;
    Vec1<int> DyadsPerPeriod;
    float AlphaF = 1.0f, AlphaB = 1.0f;
    PassSmoothing SmoothingF, SmoothingB;  // the state-space smoother's latest passes
    PassSmoothing SmoothingR;              // and its latest smoothing over the readings
    double SmoothingScale = 0.0;           // its noise scale from the latest pair of passes; 0: none
    Vec1<int> PeriodSeriesCount;
    Vec1<std::int64_t> PeriodDyadCount;  // a sum over series of periods: may pass 2^31
    bool PeriodCountsDone = false;

    Vec1<float> ItemWeight;
    Vec1<int> ItemSign;
    Mat1<float> Loading;  // (dimension 1..2, series)
    Vec1<float> PrevLoading;

    float MetricMean = 0.0f, MetricSD = 1.0f;
    float SavedMetricMean = 0.0f, SavedMetricSD = 0.0f;

    int Iteration = 0;
    float Convergence = 0.0f;
    float Criterion = 0.001f;
    float PrevConvergence = 99999.0f;
    float StartConvergence = 99999.0f;
    float StartCriterion = 0.001f;
    bool Converged = false;

    float EigenEstimate = 0.0f, CoverageSum = 0.0f, EigenPossible = 0.0f, PctVariance = 0.0f;
    bool Dimension1Converged = false;

    Vec1<float> ItemSeries;
    Vec1<float> LatentSeries;

    Vec1<float> CellValue;
    Mat1<float> CellLatent;  // (dimension slot, cell)
    float RegressionSlope = 0.0f, RegressionIntercept = 0.0f;

    ReadingIndex Index;

    // What the run leaves for the library call and the results window: every iteration line,
    // each dimension's closing figures, and each dimension's final series (Latent column 3 as
    // written to the series file), FinalSeries(dimension, period).
    std::vector<IterationRecord> History;
    std::vector<DimensionRecord> Dimensions;
    Mat1<float> FinalSeries;
};

// What a band resamples: the series after aggregation, standardization and screening (their
// readings in Cells, series 1..NumSeries; SeriesNames holds the kept series' names; the matrix
// itself is not copied), with the settings and the starting values the estimation begins from.
// Taken just before the estimation, since the second dimension overwrites the matrix with
// residuals.
struct PreparedSeries {
    RunSettings Settings;
    SeriesData Series;
    SeriesCells Cells;
    EstimationState Start;
    // Beside each reading of Cells: its summed cases; per series: whether some raw cell mean lies
    // outside 0..100 (a difference of two shares rather than a share).
    Vec1<float> CellCases;
    Vec1<char> Difference;
};

// Progress chart state (drawn by the window; batch and tests draw nothing). Positions are twips
// in the window's drawing area, y growing downwards; the 16-bit ones are held as int.
struct ChartState {
    bool ChartScaleSet = false;
    float ChartHalfRange = 0.0f;
    bool ChartFrameDrawn = false;
    int PlotColour = 0;

    int ChartWidth = 0, ChartHeight = 0, ChartMargin = 0;
    int ChartRight = 0, ChartBottom = 0;
    float ChartScaleY = 0.0f;  // twips per latent unit, negative: larger values are drawn higher
    float ChartStepX = 0.0f;   // twips per period
    int ChartMidY = 0;         // y of the value 100
    int TickInterval = 1;
    int LastTickYear = 0;      // counted from 1900
    int CurrentX = 0, CurrentY = 0, PrevX = 0, PrevY = 0;
};

// The two output files.
struct ReportState {
    std::string LogPath;
    std::string PrnPath;
    LineFile Log;
    LineFile Prn;
    bool PrnOpen = false;
    // Held from before the .log is opened while the files are written; empty without files.
    std::shared_ptr<RootLock> Lock;
    // False for an analysis that writes no files (the library call without output, a band
    // replicate): the report is formed in memory only.
    bool WriteFiles = true;
    // False for a band replicate, whose report nobody reads: the loadings table and the series
    // file lines, most of a report's formatting, are not formed at all.
    bool FormTables = true;
    // Files the caller writes after the run: beside the .log (a suffix such as ".json") or at a path
    // of their own. They are checked with the .log and .Prn, before either is touched.
    std::vector<std::string> FurtherSuffixes;
    std::vector<std::string> FurtherPaths;
};

struct RunState {
    RunSettings Settings;
    PanelTexts Panel;
    AsciiReaderState Ascii;
    ObservationTable Obs;
    InputColumns Columns;
    QueryState Query;
    SeriesData Series;
    EstimationState Est;
    ChartState Chart;
    ReportState Report;
    // Non-fatal findings, in the order they were found.
    std::vector<Note> Notes;
    // Set by StartAnalysis for a band: the aggregation keeps each cell's cases (SeriesData::CellCases).
    bool KeepCellCases = false;

    // The window, the batch front end or a test's script; never null.
    Dialogs* UI = &silent_;
    // Set from another thread to stop the estimation (a band replicate that the window cancels);
    // seen once per iteration and per pass over the periods. Null: nothing stops it but the UI.
    const std::atomic<bool>* Stop = nullptr;
    // A band replicate of a state-space run: the run's model of the smoothing over the readings,
    // per dimension (index dimension - 1), which the replicate keeps. Null, or an empty model:
    // the fit chooses its model.
    const std::vector<PassSmoothing>* HeldModels = nullptr;

    // Records a note and lets the front end show it.
    void AddNote(Note note) {
        Notes.push_back(std::move(note));
        UI->ShowNote(Notes.back());
    }

private:
    SilentDialogs silent_;
};

}  // namespace serix
