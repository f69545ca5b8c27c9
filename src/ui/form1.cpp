// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <type_traits>

#include "ui/chart_widget.h"
#include "ui/qt_dialogs.h"
#include "ui/qt_text.h"

namespace serix {

namespace {

// The period labels' captions, with a mnemonic each.
const char* const kBeginMonth = "&Month";
// T is marked here because M already leads to the beginning box: Alt+M and Alt+T must reach
// different fields.
const char* const kEndMonth = "Mon&th";

// The window's client area and place, in twips.
constexpr int kFormLeft = 300, kFormTop = 825, kFormWidth = 9960, kFormHeight = 6780;
// The design's captions are 8-point text.
constexpr int kFontPoints = 8;

// The design's captions were measured in a narrower font than this platform's: a caption wider
// than its design width keeps its place and grows to the right instead of being cut.
template <class Control>
Control* Place(QWidget* form, const char* name, const QString& caption, int left, int top, int width, int height) {
    auto* c = new Control(caption, form);
    // Load and showEvent find the aggregation buttons by these names through findChild, so
    // renaming one here breaks the lookup there.
    c->setObjectName(name);
    int w = TwipsToPixels(width);
    // Push buttons and text boxes keep their design width; the other controls take the wider of
    // the design width and what the caption needs.
    if constexpr (!std::is_same_v<Control, QPushButton> && !std::is_same_v<Control, QLineEdit>)
        w = std::max(w, c->sizeHint().width());
    c->setGeometry(TwipsToPixels(left), TwipsToPixels(top), w, TwipsToPixels(height));
    if constexpr (std::is_same_v<Control, QLabel>) c->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return c;
}

QLineEdit* PlaceText(QWidget* form, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* box = Place<QLineEdit>(form, name, text, left, top, width, height);
    box->setVisible(false);  // the panel's boxes appear after "Select"
    return box;
}

}  // namespace

Form1::Form1(ModalDialogs& modals, QuitHook quit, RunChoices again)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      modals_(modals),
      quit_(std::move(quit)),
      st_(std::make_unique<RunState>()),
      dialogs_(std::make_unique<QtDialogs>(*this, modals)),
      again_(std::move(again)) {
    st_->UI = dialogs_.get();
    st_->Report.Log.KeepText(true);  // the results window shows the report as written
    setObjectName("Form1");
    setWindowTitle("Serix");
    setFixedSize(TwipsToPixels(kFormWidth), TwipsToPixels(kFormHeight));
    move(TwipsToPixels(kFormLeft), TwipsToPixels(kFormTop));
    // The font must be set before CreateControls, because Place measures captions in the font the
    // control inherits from the window.
    QFont f = font();
    f.setPointSize(kFontPoints);
    setFont(f);
    // The order matters: describing needs the controls to exist, and connecting last keeps the
    // starting texts and checks from reaching the handlers, so "Text1" is not passed on as a date.
    CreateControls();
    DescribeControls();
    ConnectEvents();
}

// Defined here, where QtDialogs is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Form1::~Form1() = default;

void Form1::CreateControls() {
    // The chart is drawn on the window itself, under every control.
    chart_ = new ChartWidget(this);
    chart_->setObjectName("chart");
    // Siblings stack in creation order, so the chart has to stay the first child. The window's
    // size is already fixed, so rect() is the final client area.
    chart_->setGeometry(rect());

    cmdQuery = Place<QPushButton>(this, "cmdQuery", "Query S&ubtopics", 3600, 4080, 2295, 495);
    cmdOptionsOK = Place<QPushButton>(this, "cmdOptionsOK", "&OK", 3600, 3240, 2295, 495);
    chkSmoothing = Place<QCheckBox>(this, "chkSmoothing", "Smoothing on &Raw Data Series", 3480, 2520, 2535, 400);
    chkSmoothing->setChecked(true);
    chkStateSpace = Place<QCheckBox>(this, "chkStateSpace", "&State-space smoothing", 3480, 2900, 2535, 340);
    txtBeginYear = PlaceText(this, "txtBeginYear", "Text1", 120, 1080, 800, 375);
    txtBeginPeriod = PlaceText(this, "txtBeginPeriod", "Text2", 1200, 1080, 400, 405);
    txtEndYear = PlaceText(this, "txtEndYear", "Text3", 120, 2160, 800, 375);
    txtEndPeriod = PlaceText(this, "txtEndPeriod", "Text4", 1200, 2160, 400, 405);
    txtBeginDay = PlaceText(this, "txtBeginDay", "Text5", 1920, 1080, 400, 405);
    txtEndDay = PlaceText(this, "txtEndDay", "Text6", 1920, 2160, 400, 405);
    Option1 = Place<QRadioButton>(this, "Option1", "&1", 3720, 960, 975, 250);
    Option2 = Place<QRadioButton>(this, "Option2", "&2", 3720, 1440, 975, 250);
    Option1->setChecked(true);
    chkEccentric = Place<QCheckBox>(this, "chkEccentric", "Eccentric Ca&lendar", 3480, 2040, 1695, 400);
    chkEccentric->setToolTip("Modifies 4th quarter dates to move them to following year, Q1");
    // An addition, under the Ending Year box where no control of the design sits.
    chkKeepZeros = Place<QCheckBox>(this, "chkKeepZeros", "&Zero Is a Reading", 120, 2640, 2535, 400);
    chkKeepZeros->setToolTip("Counts readings of exactly 0 (ties of net scores and leads) as readings, not as "
                             "missing");
    cmdAggOK = Place<QPushButton>(this, "cmdAggOK", "&Select", 7560, 3360, 2295, 495);
    optDaily = Place<QRadioButton>(this, "optDaily", "&Daily", 7920, 120, 1500, 495);
    optMonthly = Place<QRadioButton>(this, "optMonthly", "&Monthly", 7920, 720, 1500, 495);
    optQuarterly = Place<QRadioButton>(this, "optQuarterly", "&Quarterly", 7920, 1380, 1500, 495);
    optAnnual = Place<QRadioButton>(this, "optAnnual", "&Annual", 7920, 2160, 1500, 495);
    optMultiYear = Place<QRadioButton>(this, "optMultiYear", "Multiple &Years", 7920, 2640, 1500, 495);
    // Added below the specified choices and the Select button, so that none of them moves.
    optWeekly = Place<QRadioButton>(this, "optWeekly", "&Weekly", 7920, 3960, 1500, 495);
    cmdCancel = Place<QPushButton>(this, "cmdCancel", "&Cancel", 8040, 4680, 1455, 375);
    cancelButton_ = cmdCancel;
    Label2 = Place<QLabel>(this, "Label2", "&Beginning Year", 120, 600, 975, 375);
    Label3 = Place<QLabel>(this, "Label3", "&Ending Year", 120, 1920, 975, 255);
    lblBeginPeriod = Place<QLabel>(this, "lblBeginPeriod", kBeginMonth, 1155, 840, 615, 255);
    lblEndPeriod = Place<QLabel>(this, "lblEndPeriod", kEndMonth, 1155, 1920, 735, 255);
    lblBeginDay = Place<QLabel>(this, "lblBeginDay", "&Day", 1920, 840, 855, 375);
    lblEndDay = Place<QLabel>(this, "lblEndDay", "D&ay", 1920, 1920, 735, 255);
    Label6 = Place<QLabel>(this, "Label6", "D&imensions to Extract", 3720, 600, 2055, 255);
    lblCount = Place<QLabel>(this, "lblCount", QString(), 3960, 120, 1095, 255);
    lblStatus = Place<QLabel>(this, "lblStatus", QString(), 120, 120, 2175, 195);
    lblStatus->setAlignment(Qt::AlignCenter);

    // The aggregation choice and the number of dimensions are separate choices.
    auto* aggregation = new QButtonGroup(this);
    // Radio buttons with the same parent exclude one another, so without these groups choosing a
    // dimension would clear the aggregation.
    for (QRadioButton* b : {optDaily, optMonthly, optQuarterly, optAnnual, optMultiYear, optWeekly})
        aggregation->addButton(b);
    auto* dimensions = new QButtonGroup(this);
    dimensions->addButton(Option1);
    dimensions->addButton(Option2);
}

void Form1::DescribeControls() {
    // Each box is named by the label beside it (which also gives its mnemonic).
    const std::pair<QLabel*, QWidget*> buddies[] = {
        {Label2, txtBeginYear}, {lblBeginPeriod, txtBeginPeriod}, {lblBeginDay, txtBeginDay},
        {Label3, txtEndYear},   {lblEndPeriod, txtEndPeriod},     {lblEndDay, txtEndDay},
        {Label6, Option1},
    };
    // Pressing Alt with a label's marked letter then moves the focus to its box.
    for (const auto& [label, box] : buddies) label->setBuddy(box);

    // The two dimension buttons as one named group; the group draws nothing of its own, so the
    // window looks as designed.
    auto* group = new QGroupBox(this);
    group->setObjectName("dimensionGroup");
    group->setAccessibleName(QStringLiteral("Dimensions to Extract"));
    group->setFlat(true);
    group->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    const QRect area = Option1->geometry().united(Option2->geometry());
    group->setGeometry(area);
    for (QRadioButton* b : {Option1, Option2}) {
        // A child's place counts from its parent's corner. At 15 twips to a pixel the buttons
        // stand at (248, 64) and (248, 96) in the window, which become (0, 0) and (0, 32) in the
        // group, so neither moves on the screen.
        const QRect at = b->geometry().translated(-area.topLeft());
        // setParent puts the button at the group's corner, so its place has to be set again
        // afterwards.
        b->setParent(group);
        b->setGeometry(at);
    }
    dimensionGroup_ = group;
    chart_->setAccessibleName(QStringLiteral("Progress chart"));
    chart_->setAccessibleDescription(
        QStringLiteral("The forward and backward estimates of every iteration, drawn as the run goes"));

    // Tab follows the layout: the aggregation step, then the panel column by column, then the
    // buttons.
    QWidget* const order[] = {optDaily,     optMonthly,     optQuarterly, optAnnual,    optMultiYear, optWeekly,
                              cmdAggOK,
                              txtBeginYear, txtBeginPeriod, txtBeginDay,  txtEndYear,   txtEndPeriod, txtEndDay,
                              chkKeepZeros, Option1,        Option2,      chkEccentric, chkSmoothing, chkStateSpace,
                              cmdOptionsOK, cmdQuery,     cmdCancel};
    // Each call puts one control right after its predecessor, so the pairs are linked in list
    // order, starting with the second entry.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void Form1::SetDefaultButton(QPushButton* button) {
    // Qt gives setDefault its Enter behaviour only inside a QDialog. In this plain widget
    // keyPressEvent acts on defaultButton_ instead, so the two must change together; a null button
    // clears both.
    for (QPushButton* b : {cmdAggOK, cmdOptionsOK, cmdCancel}) b->setDefault(b == button);
    defaultButton_ = button;
}

// Load calls this to start without the panel, and cmdOptionsOK_Click when the run begins. A
// control added to the panel belongs both here and in the list that cmdAggOK_Click shows; cmdQuery
// is hidden separately.
void Form1::HidePanel() {
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, lblBeginDay, lblBeginPeriod, Label3, lblEndPeriod,
                                                      lblEndDay, txtBeginYear, txtEndYear, txtBeginPeriod,
                                                      txtEndPeriod, txtBeginDay, txtEndDay, Label6, Option1, Option2,
                                                      chkEccentric, chkSmoothing, chkKeepZeros, chkStateSpace, cmdOptionsOK})
        w->hide();
}

void Form1::ShowLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    // As at creation, a caption wider than its label widens it to the right instead of being cut.
    const QSize fit = label->sizeHint();
    // The label only grows here: a short text after a long one keeps the larger size.
    label->resize(std::max(fit.width(), label->width()), std::max(fit.height(), label->height()));
}

void Form1::SetStatusText(const std::string& text) { ShowLabelText(lblStatus, ToQt(text)); }

std::string Form1::StatusText() const { return FromQt(lblStatus->text()); }

// Only the latest text is kept: ten calls between two FlushDisplay calls cost one label update.
void Form1::SetCountText(const std::string& text) {
    pendingCount_ = text;
    countPending_ = true;
}

void Form1::FlushDisplay() {
    if (countPending_) {
        ShowLabelText(lblCount, ToQt(pendingCount_));
        countPending_ = false;
    }
    chart_->Flush();
}

// A click on Cancel still waiting in the queue is handled here while running_ is true, so
// cmdCancel_Click records a cancel request instead of ending the program.
void Form1::HandleInputBeforeFinish() { QCoreApplication::processEvents(); }

void Form1::RunFinished() {
    // Show Results, in the menu and by its shortcut, does nothing until this is set.
    finished_ = true;
    lblStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblStatus->setLineWidth(1);
    // cmdCancel_Click tells the closing button from a cancel by this caption, as it stood at the
    // press, so the text without its mnemonic marker must stay "OK".
    cmdCancel->setText("&OK");
    SetDefaultButton(cmdCancel);
    // From now on keyPressEvent finds no button for Esc, so that key no longer closes the window.
    cancelButton_ = nullptr;
    FlushDisplay();
}

// The drawing calls go straight to the chart widget, which asks for a repaint only when
// FlushDisplay runs; the label moves below take effect at once.
void Form1::Clear() { chart_->Clear(); }
void Form1::SetRetained(bool on) { chart_->SetRetained(on); }
void Form1::Line(int x1, int y1, int x2, int y2, int colour, ChartLineStyle style) {
    chart_->Line(x1, y1, x2, y2, colour, style);
}
void Form1::Rectangle(int x1, int y1, int x2, int y2, int colour) { chart_->Rectangle(x1, y1, x2, y2, colour); }
void Form1::Circle(int x, int y, int radius) { chart_->Circle(x, y, radius); }
void Form1::MoveCountLabel(int left) { lblCount->move(TwipsToPixels(left), lblCount->y()); }
void Form1::MoveStatusLabel(int left, int top, int width) {
    // The label starts out centred; at its new place the text begins at the left edge. The height
    // is kept, and the given width replaces any earlier widening.
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblStatus->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), lblStatus->height());
}
// Load disables the button, and keyPressEvent does not press it for Esc as long as it is disabled.
void Form1::EnableCancel() { cmdCancel->setEnabled(true); }

}  // namespace serix
