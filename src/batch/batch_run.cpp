#include "batch/batch_run.h"

#include "batch/batch_dialogs.h"
#include "platform/failure.h"
#include "setup/options_panel.h"
#include "setup/startup.h"

namespace serix {

namespace {

void ApplyDateFlag(RunState& st, const std::vector<std::string>& fields, PanelField year, PanelField period,
                   PanelField day) {
    const PanelField order[] = {year, period, day};
    for (std::size_t i = 0; i < fields.size() && i < 3; ++i) SetPanelText(st, order[i], fields[i]);
}

}  // namespace

int RunBatch(const BatchOptions& o, std::ostream& out, std::ostream& err) {
    RunState st;
    BatchDialogs ui(err, o.quiet);
    st.UI = &ui;
    if (o.root) ui.Answer("Enter Output File Name Root", *o.root);
    if (o.years) ui.Answer("Number of Years", *o.years);
    ui.AnsweredBy("Number of Years", "--years");
    for (const std::string& c : o.columns) {
        const std::size_t eq = c.find('=');
        ui.AnswerPrefix("Serix did not find a column label for " + c.substr(0, eq) + ".", c.substr(eq + 1));
    }
    ui.AnsweredByPrefix("Serix did not find a column label for ", "--column");
    if (o.query) ui.AnswerPrefix("Column Names:", *o.query);

    try {
        LoadInput(st, o.input, o.fileKind);
        if (o.query) RunCaseSelection(st);
        SelectAggregation(st, o.aggregation);
        ApplyDateFlag(st, o.begin, PanelField::BeginYear, PanelField::BeginPeriod, PanelField::BeginDay);
        ApplyDateFlag(st, o.end, PanelField::EndYear, PanelField::EndPeriod, PanelField::EndDay);
        st.Settings.NumDimensions = o.dimensions;
        st.Settings.SmoothingFlag = o.smoothing ? "Y" : "N";
        st.Settings.EccentricCalendar = o.eccentric;
        StartAnalysis(st);
    } catch (const Failure& f) {
        err << "serix-batch: " << f.Title() << ": " << f.Text() << '\n';
        return 1;
    } catch (const Cancelled&) {
        err << "serix-batch: the run was cancelled\n";
        return 1;
    }
    if (!ui.Finished()) {
        err << "serix-batch: the run ended without finishing its report\n";
        return 1;
    }
    out << "Output files are:\n\n" << st.Report.LogPath << " and\n" << st.Report.PrnPath << '\n';
    return 0;
}

}  // namespace serix
