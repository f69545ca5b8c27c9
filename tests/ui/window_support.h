// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Form1 under test: scripted modal dialogs, a recorded quit hook, and access to the controls by
// their names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/random.h"
#include "ui/form1.h"
#include "ui/scripted_modals.h"

namespace serix::testing {

// A caption as shown: without the "&" that marks its mnemonic.
inline QString Caption(const QString& text) {
    QString shown = text;
    return shown.remove('&');
}

template <class T>
T* FindIn(QWidget* top, const char* name) {
    T* w = top->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Runs `act` on the next modal dialog of type T once it is shown (the modal dialog runs its own
// event loop, so the check is polled from it).
template <class T>
void WhenModalShown(std::function<void(T*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

class WindowTest : public ::testing::Test {
protected:
    // Load with the given file of the given type (3: ASCII), the output root answer and the
    // answers to the prompts of the reader.
    bool Load(const std::string& path, int fileType = 3, std::optional<std::string> root = "poll",
              const std::vector<std::optional<std::string>>& readerAnswers = {}) {
        modals.file = FileChoice{path, fileType};
        modals.answers.push_back(root);
        modals.answers.insert(modals.answers.end(), readerAnswers.begin(), readerAnswers.end());
        form = std::make_unique<Form1>(modals, [this](int code) { quits.push_back(code); });
        const bool loaded = form->Load();
        if (loaded) {
            form->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
        return loaded;
    }

    template <class T>
    T* Get(const char* name) {
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Text(const char* label) { return Caption(Get<QLabel>(label)->text()); }
    bool Shown(const char* name) { return Get<QWidget>(name)->isVisible(); }
    // Clicks near the left edge, where option buttons and check boxes have their indicator.
    void Click(const char* button) {
        QAbstractButton* b = Get<QAbstractButton>(button);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Replaces a text box's text by typing, as a user would.
    void Type(const char* box, const QString& text) {
        QLineEdit* edit = Get<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Each test is a run of the program: the process's generator starts afresh, as serix-batch's.
    static void FreshProcessGenerator() { ProcessGenerator().seed(std::mt19937::default_seed); }

    ScriptedModals modals;
    std::vector<int> quits;
    std::unique_ptr<Form1> form;
};

// Quarterly readings of six items from 1990 to 1997 that follow two underlying series, some of
// them every quarter and some every other quarter.
inline std::string PollFile() {
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> mood, other;
    double m = 0, o = 0;
    for (int q = 0; q < 32; ++q) {
        mood.push_back(m = 0.8 * m + noise(gen));
        other.push_back(o = 0.6 * o + noise(gen));
    }
    const double load1[6] = {4, 3, -3, 5, 2, 4}, load2[6] = {1, -2, 3, 0, 3, -1};
    std::string text = "Item,Date,Value,N\n";
    for (int i = 0; i < 6; ++i)
        for (int q = i % 2; q < 32; q += 1 + i % 2) {
            char line[80];
            std::snprintf(line, sizeof line, "item%d,%d-%02d-15,%.1f,%d\n", i + 1, 1990 + q / 4, q % 4 * 3 + 2,
                          50 + load1[i] * mood[q] + load2[i] * other[q] + 0.5 * noise(gen), 500 + 37 * q);
            text += line;
        }
    return text;
}

}  // namespace serix::testing
