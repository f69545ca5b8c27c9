// SPDX-License-Identifier: GPL-3.0-or-later
// After a failure the box offers "Start Again" beside OK: OK still ends the program, Start Again
// goes back to the file dialog with the run's choices filled in, on a fresh run state.
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "ui/session.h"
#include "ui/window_support.h"

namespace serix::testing {
namespace {

class StartAgainTest : public ::testing::Test {
protected:
    void Press(Form1* form, const char* name) {
        QAbstractButton* b = FindIn<QAbstractButton>(form, name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void Type(Form1* form, const char* box, const QString& text) {
        QLineEdit* edit = FindIn<QLineEdit>(form, box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Runs the form to the failure: Monthly, two dimensions, no smoothing, zeros kept, state-space
    // smoothing, a year typo.
    void RunToTheTypo(Form1* form) {
        Press(form, "optMonthly");
        Press(form, "cmdAggOK");
        Press(form, "Option2");
        Press(form, "chkSmoothing");
        Press(form, "chkKeepZeros");
        Press(form, "chkStateSpace");
        Type(form, "txtBeginYear", "19x1");
        Press(form, "cmdOptionsOK");
    }

    ScriptedModals modals;
    std::vector<int> quits;
    std::unique_ptr<Session> session;
};

TEST_F(StartAgainTest, OkEndsTheProgramAndStartAgainFillsInTheRun) {
    for (const bool startAgain : {false, true}) {
        SCOPED_TRACE(startAgain ? "Start Again" : "OK");
        modals = ScriptedModals();
        quits.clear();
        TempDir dir;
        const std::string input = dir.Write("poll.txt", PollFile());
        modals.file = FileChoice{input, 3};
        modals.answers.push_back("mine");
        if (startAgain) modals.failureAnswers.push_back(FailureAnswer::StartAgain);
        session = std::make_unique<Session>(modals, [this](int code) { quits.push_back(code); });
        ASSERT_TRUE(session->Start());
        Form1* failed = session->Form();
        RunToTheTypo(failed);
        modals.answers.push_back("mine");  // the root box of the run started again, as offered
        ASSERT_EQ(modals.failures.size(), 1u);
        EXPECT_EQ(modals.failures[0].icon, MessageIcon::Critical);
        EXPECT_NE(modals.failures[0].text.find("19x1"), std::string::npos) << modals.failures[0].text;
        QApplication::processEvents();
        if (!startAgain) {
            EXPECT_EQ(quits, std::vector<int>({1}));
            EXPECT_EQ(modals.fileDialogs.size(), 1u);
            continue;
        }
        // The file dialog again, on the same file and type, and the root answered before.
        EXPECT_TRUE(quits.empty());
        ASSERT_EQ(modals.fileStarts.size(), 2u);
        ASSERT_TRUE(modals.fileStarts[1].has_value());
        EXPECT_EQ(modals.fileStarts[1]->path, input);
        EXPECT_EQ(modals.fileStarts[1]->fileType, 3);
        EXPECT_EQ(modals.asked.back().prompt, "Enter Output File Name Root");
        EXPECT_EQ(modals.asked.back().defaultAnswer, "mine");
        Form1* again = session->Form();
        ASSERT_NE(again, failed);
        EXPECT_TRUE(FindIn<QRadioButton>(again, "optMonthly")->isChecked());
        Press(again, "cmdAggOK");
        EXPECT_EQ(FindIn<QLineEdit>(again, "txtBeginYear")->text(), "19x1");
        EXPECT_TRUE(FindIn<QRadioButton>(again, "Option2")->isChecked());
        EXPECT_FALSE(FindIn<QAbstractButton>(again, "chkSmoothing")->isChecked());
        EXPECT_TRUE(FindIn<QAbstractButton>(again, "chkKeepZeros")->isChecked());
        EXPECT_TRUE(FindIn<QAbstractButton>(again, "chkStateSpace")->isChecked());
        Press(again, "chkStateSpace");  // off again, as serix-batch runs

        // The typo put right, the run is the one a fresh program makes of the same choices.
        Type(again, "txtBeginYear", "1991");
        Press(again, "cmdOptionsOK");
        ASSERT_NE(session->Results(), nullptr);
        const std::string windowLog = ReadFile(dir.File("mine.log"));
        const std::string windowPrn = ReadFile(dir.File("mine.Prn"));
        const CommandResult batch = RunBatchExe({"--aggregation", "monthly", "--begin", "1991", "--dimensions", "2",
                                                 "--no-smoothing", "--keep-zeros", "--root", "batch", "--quiet", input});
        ASSERT_EQ(batch.exitCode, 0) << batch.err;
        EXPECT_EQ(windowLog, ReadFile(dir.File("batch.log")));
        EXPECT_EQ(windowPrn, ReadFile(dir.File("batch.Prn")));
        Press(again, "cmdCancel");
        EXPECT_EQ(quits, std::vector<int>({0}));
    }
}

// A failure while the input loads: Start Again offers the file dialog on that file, and another
// file chosen there loads as at start-up.
TEST_F(StartAgainTest, AFailedLoadStartsAgainAtTheFileDialog) {
    TempDir dir;
    const std::string bad = dir.Write("bad.txt", "just one field\n");
    const std::string good = dir.Write("poll.txt", PollFile());
    modals.file = FileChoice{bad, 3};
    modals.answers = {"bad", "poll"};
    modals.failureAnswers.push_back(FailureAnswer::StartAgain);
    session = std::make_unique<Session>(modals, [this](int code) { quits.push_back(code); });
    ASSERT_TRUE(session->Start());  // the program goes on
    ASSERT_EQ(modals.failures.size(), 1u);
    EXPECT_EQ(modals.failures[0].title, "Read error in Module PreRead");
    modals.file = FileChoice{good, 3};
    QApplication::processEvents();
    ASSERT_EQ(modals.fileStarts.size(), 2u);
    ASSERT_TRUE(modals.fileStarts[1].has_value());
    EXPECT_EQ(modals.fileStarts[1]->path, bad);
    EXPECT_TRUE(quits.empty());
    ASSERT_NE(session->Form(), nullptr);
    EXPECT_TRUE(session->Form()->isVisible());
    EXPECT_TRUE(FindIn<QWidget>(session->Form(), "cmdAggOK")->isVisible());
}

// The real box: its text, icon and title as given, OK and Start Again; Escape and Enter mean OK.
TEST(FailureBox, HasOkAndStartAgainWithEscapeAndEnterMeaningOk) {
    QtModalDialogs dialogs;
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        FailureAnswer expected;
    };
    const Case cases[] = {
        {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, FailureAnswer::Ok},
        {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, FailureAnswer::Ok},
        {"Start Again", [](QMessageBox* b) { FindIn<QPushButton>(b, "cmdStartAgain")->click(); },
         FailureAnswer::StartAgain},
        {"Alt+A", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_A, Qt::AltModifier); }, FailureAnswer::StartAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList captions;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenModalShown<QMessageBox>([&](QMessageBox* box) {
            for (QAbstractButton* b : box->buttons()) captions << Caption(b->text());
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            c.answer(box);
        });
        // A key sent while a loaded machine has not yet made the box active can be lost: the answer
        // is given again until the box has closed, so the test cannot wait for ever.
        QTimer again;
        again.setInterval(200);
        QObject::connect(&again, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                c.answer(box);
        });
        again.start();
        EXPECT_EQ(dialogs.FailureBox(nullptr, "Serix", "Beginning Year \"19x1\" is not a number", MessageIcon::Critical),
                  c.expected);
        again.stop();
        captions.sort();
        EXPECT_EQ(captions, QStringList({"OK", "Start Again"}));
        EXPECT_EQ(title, "Serix");
        EXPECT_EQ(text, "Beginning Year \"19x1\" is not a number");
        EXPECT_EQ(icon, QMessageBox::Critical);
    }
}

}  // namespace
}  // namespace serix::testing
